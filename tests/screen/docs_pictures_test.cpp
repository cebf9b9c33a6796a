// Draws the button looks of docs/ with the in-memory screen (the font sheet is drawn by
// tools/docs).
// They land in the test's build folder; with KELPO_DOCS_DIR set they are also written there
// (KELPO_DOCS_DIR=$PWD/docs build/tests/screen/test_screen --gtest_filter='DocsPictures.*').
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fakes.h"
#include "platform/screenshot.h"
#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

using test::FakeMachine;

void save(FakeMachine& m, const std::string& name, int x1, int y1, int x2, int y2, int scale) {
    std::vector<uint8_t> crop;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) crop.push_back(uint8_t(m.at(x, y)));
    std::vector<std::string> dirs = {KELPO_PICTURE_DIR};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(d);
    for (const auto& dir : dirs)
        EXPECT_TRUE(writeIndexedPng(dir + "/" + name, crop.data(), x2 - x1 + 1, y2 - y1 + 1,
                                    standardPalette, scale));
}

// The looks of the buttons in their eight states, the menu pages as the main table draws them,
// and windows over them.
TEST(DocsPictures, Buttons) {
    FakeMachine m;
    m.clear(6);
    ditherRect(m.screen, 0, 0, 639, 479, 8);
    const int16_t schemes[3] = {int16_t(15 << 8 | 7), int16_t(10 << 8 | 2), int16_t(13 << 8 | 12)};
    const char* names[8] = {"1 latched", "2 pressed", "3 normal", "4 hovered",
                            "5 latched", "6 pressed", "7 normal", "8 hovered"};
    fillRect(m.screen, 0, 0, 300, 152, 7);
    drawText(m.screen, "Stati dei pulsanti", 150, 12, 1, 0, -1);
    for (int state = 1; state <= 8; ++state) {
        const int y = 18 + 16 * (state - 1);
        drawText(m.screen, names[state - 1], 8, int16_t(y + 10), 0, 0, -1);
        for (int k = 0; k < 3; ++k) {
            const int x = 70 + 76 * k;
            drawButton(m.screen, int16_t(state), int16_t(x), int16_t(y), int16_t(x + 70),
                       int16_t(y + 13), schemes[k],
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
        m.mouse.states = {{page == 1 ? 400 : 0, page == 1 ? 48 : 479, 0}};
        mouseReset(m.screen);
        pollInput(m.screen, zones.data(), ScreenMode::Board, int16_t(page), 0);
    }

    // Windows over each other: a question with fields of the three alignments, a split window.
    m.mouse.states = {{0, 479, 0}};
    BlockHandle a = openWindow(m.screen, 10, 170, 300, 330, 15, 7, 7, 5);
    drawText(m.screen, "Chiudo il programma ?", 155, 192, 1, 0, -1);
    drawText(m.screen, "campo a sinistra", 30, 212, 0, 0, int16_t(140 * 16 + 15));
    drawText(m.screen, "centrato", 155, 226, 1, 0, int16_t(140 * 16 + 15));
    drawText(m.screen, "a destra", 280, 240, 2, 0, int16_t(140 * 16 + 15));
    auto yesNo = yesNoZones;
    for (HotZone& z : yesNo)
        if (z.x1 >= 0) {
            z.x1 = int16_t(z.x1 - 220), z.x2 = int16_t(z.x2 - 220);
            z.y1 = int16_t(z.y1 - 10), z.y2 = int16_t(z.y2 - 10);
        }
    pollInput(m.screen, yesNo.data(), ScreenMode::Board, 0, 0);
    BlockHandle b = openSplitWindow(m.screen, 40, 300, 300, 470, 11, 3, 3, 5);
    drawText(m.screen, "Finestra a due riquadri", 52, 320, 0, 0, -1);
    drawText(m.screen, "riquadro di sotto", 52, 465, 0, 15, -1);
    ASSERT_TRUE(a && b);
    save(m, "buttons.png", 0, 0, 639, 479, 2);
}

}  // namespace
}  // namespace kelpo
