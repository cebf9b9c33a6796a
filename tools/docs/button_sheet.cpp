// kelpo-button-sheet FILE.png: the looks of the buttons for docs/buttons.png, in their eight
// states, the menu pages as the main table draws them, and windows over them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"
#include "sheet.h"

namespace kelpo {
namespace {

// No key is ever pressed.
class NoKeys final : public Keyboard {
  public:
    bool keyPending() override { return false; }
    int readKey() override { return 0; }
    int heldModifier() override { return 0; }
};

// The pointer rests where it is put, no button held.
class RestingMouse final : public Mouse {
  public:
    bool present() override { return true; }
    MouseState state() override { return at; }
    void setPointerVisible(bool) override {}
    MouseState at;
};

// Each pump lets one tick pass, so that waits with a limit end.
class SheetMachine final : public DevicePlatform {
  public:
    explicit SheetMachine(const Devices& d, VirtualTicks& t) : DevicePlatform(d), ticks_(t) {}
    void pumpEvents() override { ticks_.advance(1); }

  private:
    VirtualTicks& ticks_;
};

int drawSheet(const char* path) {
    HeadlessVideo video;
    NoKeys keys;
    RestingMouse mouse;
    VirtualTicks ticks;
    Devices devices;
    devices.video = &video;
    devices.keyboard = &keys;
    devices.mouse = &mouse;
    devices.ticks = &ticks;
    SheetMachine machine{devices, ticks};
    Screen s{machine};

    std::memset(video.pixels(), 6, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    ditherRect(s, 0, 0, 639, 479, 8);
    const int16_t schemes[3] = {int16_t(15 << 8 | 7), int16_t(10 << 8 | 2), int16_t(13 << 8 | 12)};
    const char* names[8] = {"1 latched", "2 pressed", "3 normal", "4 hovered",
                            "5 latched", "6 pressed", "7 normal", "8 hovered"};
    fillRect(s, 0, 0, 300, 152, 7);
    drawText(s, "Stati dei pulsanti", 150, 12, 1, 0, -1);
    for (int state = 1; state <= 8; ++state) {
        const int y = 18 + 16 * (state - 1);
        drawText(s, names[state - 1], 8, int16_t(y + 10), 0, 0, -1);
        for (int k = 0; k < 3; ++k) {
            const int x = 70 + 76 * k;
            drawButton(s, int16_t(state), int16_t(x), int16_t(y), int16_t(x + 70), int16_t(y + 13),
                       schemes[k],
                       k == 0   ? "Nuova"
                       : k == 1 ? "\xC3"
                                : "\xB9",
                       1);
        }
    }

    // The four menu pages of the board screen as the input loop draws them, the pointer
    // resting on the third row of the first page.
    for (int page = 1; page <= 4; ++page) {
        const int dx = page % 2 ? -164 : 0, dy = page > 2 ? 200 : 0;
        std::vector<HotZone> zones;
        for (const HotZone& z : mainZones) {
            if (z.x1 < 477 || z.y2 > 181) continue;
            HotZone c = z;
            c.x1 = int16_t(c.x1 + dx), c.x2 = int16_t(c.x2 + dx);
            c.y1 = int16_t(c.y1 + dy), c.y2 = int16_t(c.y2 + dy);
            zones.push_back(c);
        }
        zones.push_back(mainZones[MAIN_ZONE_ROWS]);
        mouse.at = {page == 1 ? 400 : 0, page == 1 ? 48 : 479, 0};
        mouseReset(s);
        pollInput(s, zones.data(), ScreenMode::Board, int16_t(page), 0);
    }

    // Windows over each other: a question with fields of the three alignments, a split window.
    mouse.at = {0, 479, 0};
    BlockHandle a = openWindow(s, 10, 170, 300, 330, 15, 7, 7, 5);
    drawText(s, "Chiudo il programma ?", 155, 192, 1, 0, -1);
    drawText(s, "campo a sinistra", 30, 212, 0, 0, int16_t(140 * 16 + 15));
    drawText(s, "centrato", 155, 226, 1, 0, int16_t(140 * 16 + 15));
    drawText(s, "a destra", 280, 240, 2, 0, int16_t(140 * 16 + 15));
    auto yesNo = yesNoZones;
    for (HotZone& z : yesNo)
        if (z.x1 >= 0) {
            z.x1 = int16_t(z.x1 - 220), z.x2 = int16_t(z.x2 - 220);
            z.y1 = int16_t(z.y1 - 10), z.y2 = int16_t(z.y2 - 10);
        }
    pollInput(s, yesNo.data(), ScreenMode::Board, 0, 0);
    BlockHandle b = openSplitWindow(s, 40, 300, 300, 470, 11, 3, 3, 5);
    drawText(s, "Finestra a due riquadri", 52, 320, 0, 0, -1);
    drawText(s, "riquadro di sotto", 52, 465, 0, 15, -1);
    if (!a || !b) {
        std::fprintf(stderr, "kelpo-button-sheet: the windows did not open\n");
        return 1;
    }

    return writeSheet("kelpo-button-sheet", path, video, SCREEN_WIDTH, SCREEN_HEIGHT, 2);
}

}  // namespace
}  // namespace kelpo

int main(int argc, char** argv) {
    return kelpo::sheetMain(argc, argv, "kelpo-button-sheet", kelpo::drawSheet);
}
