// Opens the window, draws colour bars and a frame, and checks them in the picture read back from
// the window. Exit codes: 0 passed, 1 failed, 77 skipped (no SDL in this build).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"

namespace {

int check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "sdl_smoke: %s\n", what);
    return ok ? 0 : 1;
}

// Real X key presses and a click, sent by xdotool when it is installed: the codes the program
// sees and the click in screen pixels (the window is at scale 2).
int checkInput(kelpo::Platform& p) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        std::puts("sdl_smoke: no xdotool, input not checked");
        return 0;
    }
    const int sent = std::system(
        "w=$(xdotool search --name 'KELPO 5.3' | head -1) && xdotool windowfocus --sync $w && "
        "xdotool key F2 shift+F7 ctrl+F11 alt+F3 a A Up Delete Escape Return alt+x ctrl+c space && "
        "xdotool mousemove --window $w 201 101 click 1");
    if (sent != 0) return check(false, "xdotool failed");
    const std::vector<int> expect = {316, 346, 393, 362, 'a', 'A', 328, 339, 27, 13, 301, 3, ' '};
    std::vector<int> got;
    int clicks = 0, clickX = -1, clickY = -1, before = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) &&
           (got.size() < expect.size() || clicks == 0)) {
        p.pumpEvents();
        while (p.keyboard()->keyPending()) got.push_back(p.keyboard()->readKey());
        const kelpo::MouseState s = p.mouse()->state();
        if ((s.buttons & 1) && !(before & 1)) {
            ++clicks;
            clickX = s.x;
            clickY = s.y;
        }
        before = s.buttons;
    }
    int failures = check(got == expect, "key codes differ");
    if (got != expect) {
        for (int c : got) std::fprintf(stderr, " %d", c);
        std::fputc('\n', stderr);
    }
    failures += check(clicks == 1 && clickX == 100 && clickY == 50, "click not seen at (100, 50)");
    std::system("xdotool keydown ctrl");
    int held = 0;
    for (int i = 0; i < 100 && held == 0; ++i) {
        p.pumpEvents();
        held = p.keyboard()->heldModifier();
    }
    std::system("xdotool keyup ctrl");
    failures += check(held == 3, "held Ctrl is not 3");
    return failures;
}

// How much of a core an idle input loop takes; printed, since figures are no pass criterion.
void reportIdle(kelpo::Platform& p) {
    const std::clock_t c0 = std::clock();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        p.pumpEvents();
        (void)p.mouse()->state();
        (void)p.keyboard()->readKey();
    }
    std::printf("sdl_smoke: idle input loop used %.0f%% of a core\n",
                100.0 * double(std::clock() - c0) / CLOCKS_PER_SEC);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelpo;
    if (!sdlAvailable()) {
        std::puts("no SDL backend in this build: skipped");
        return 77;
    }
    const std::string shot = argc > 1 ? argv[1] : "sdl_smoke.png";
    std::string error;
    auto backend = makeSdlPlatform(2, &error);
    if (!backend) return check(false, error.c_str());
    Platform& p = backend->platform();
    p.video()->setMode(true);
    uint8_t* px = p.video()->pixels();
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            px[y * SCREEN_WIDTH + x] = uint8_t(x / 40);  // 16 bars
    for (int x = 100; x < 200; ++x) px[50 * SCREEN_WIDTH + x] = 15;
    p.video()->palette()[3] = {63, 0, 32};
    p.video()->markDirty();
    for (int i = 0; i < 5; ++i) p.pumpEvents();
    // The idle poll waits instead of spinning, and the devices answer.
    (void)p.keyboard()->keyPending();
    (void)p.mouse()->state();
    p.speaker()->tone(1193, 10);
    int failures = 0;
    failures += check(!p.quitting(), "quit requested by nobody");
    failures += check(backend->screenshot(shot), "screenshot not written");

    std::vector<uint8_t> bytes;
    RgbImage img;
    failures += check(readWholeFile(shot, bytes, 64u << 20) && decodePng(bytes, img),
                      "screenshot unreadable");
    if (failures) return 1;
    // The window is 1280 x 960 at scale 2; the screen fills it.
    failures += check(img.width == 1280 && img.height == 960, "window is not 1280 x 960");
    if (failures) return 1;
    auto rgb = [&](int x, int y) {
        const size_t at = (size_t(y) * size_t(img.width) + size_t(x)) * 3;
        return (img.rgb[at] << 16) | (img.rgb[at + 1] << 8) | img.rgb[at + 2];
    };
    failures += check(rgb(2 * 20, 2 * 300) == 0x000000, "bar 0 is not black");
    failures += check(rgb(2 * 3 * 40 + 1, 2 * 300 + 1) == 0xFF0082, "bar 3 lacks its new colour");
    failures += check(rgb(2 * 15 * 40 + 10, 2 * 10) == 0xFFFFFF, "bar 15 is not white");
    failures += check(rgb(2 * 150, 2 * 50) == 0xFFFFFF && rgb(2 * 150, 2 * 50 + 1) == 0xFFFFFF,
                      "the white line is not two window rows high");
    failures += check(rgb(2 * 150, 2 * 51) == 0xFF0082, "below the line is not bar 3");
    failures += checkInput(p);
    reportIdle(p);
    if (failures == 0)
        std::printf("sdl_smoke: window shows the screen, picture in %s\n", shot.c_str());
    return failures ? 1 : 0;
}
