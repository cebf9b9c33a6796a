// Opens the window, draws colour bars and a frame, and checks them in the picture read back from
// the window. Exit codes: 0 passed, 1 failed, 77 skipped (no SDL in this build).
#include <cstdio>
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
    p.video->setMode(true);
    uint8_t* px = p.video->pixels();
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            px[y * SCREEN_WIDTH + x] = uint8_t(x / 40);  // 16 bars
    for (int x = 100; x < 200; ++x) px[50 * SCREEN_WIDTH + x] = 15;
    p.video->palette()[3] = {63, 0, 32};
    p.video->markDirty();
    for (int i = 0; i < 5; ++i) p.pumpEvents();
    // The idle poll waits instead of spinning, and the devices answer.
    (void)p.keyboard->keyPending();
    (void)p.mouse->state();
    p.speaker->tone(1193, 10);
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
    if (failures == 0)
        std::printf("sdl_smoke: window shows the screen, picture in %s\n", shot.c_str());
    return failures ? 1 : 0;
}
