// Draws the pictures of docs/ with the in-memory screen: the font sheet and the button looks.
// They land in the build folder; with KELPO_DOCS_DIR set they are also written there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fakes.h"
#include "screen/font.h"

namespace kelpo {
namespace {

using test::FakeMachine;

void save(FakeMachine& m, const std::string& name, int x1, int y1, int x2, int y2, int scale) {
    std::vector<uint8_t> crop;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) crop.push_back(uint8_t(m.at(x, y)));
    std::vector<std::string> dirs = {"."};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(d);
    for (const auto& dir : dirs)
        EXPECT_TRUE(test::writePng(dir + "/" + name, crop.data(), x2 - x1 + 1, y2 - y1 + 1,
                                   standardPalette, scale));
}

TEST(DocsPictures, FontSheet) {
    FakeMachine m;
    m.clear(7);
    const int cellW = 24, cellH = 16, left = 24, top = 16;
    char hex[4];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%X", i);
        drawText(m.screen, hex, int16_t(left + i * cellW + cellW / 2), int16_t(top - 5), 1, 1, -1);
        std::snprintf(hex, sizeof hex, "%X_", i);
        drawText(m.screen, hex, int16_t(left - 4), int16_t(top + i * cellH + 11), 2, 1, -1);
    }
    for (int c = 0; c < 256; ++c) {
        const int x = left + (c % 16) * cellW, y = top + (c / 16) * cellH;
        fillRect(m.screen, int16_t(x + 1), int16_t(y + 1), int16_t(x + cellW - 1),
                 int16_t(y + cellH - 1), 15);
        // The advance width as a light band under the glyph.
        const int gx = x + 8, gy = y + 4;
        if (c != 0)
            fillRect(m.screen, int16_t(gx), int16_t(gy + 9), int16_t(gx + fontGlyphs[c][0] - 1),
                     int16_t(gy + 9), 11);
        const char text[2] = {char(c), 0};
        if (c != 0) drawText(m.screen, text, int16_t(gx), int16_t(gy + 7), 0, 0, -1);
    }
    const int sampleTop = top + 16 * cellH + 8;
    fillRect(m.screen, 0, int16_t(sampleTop), 415, int16_t(sampleTop + 52), 2);
    drawText(m.screen, "Nuova Partita  Livello di Gioco  Chiudo il programma ?", 6,
             int16_t(sampleTop + 12), 0, 0, -1);
    drawText(m.screen, "The quick brown fox jumps over the lazy dog: 0123456789.", 6,
             int16_t(sampleTop + 24), 0, 15, -1);
    drawText(m.screen,
             "Citt\x85, perch\x82, pi\x97, cos\x8D, per\x95 \x89\xBA\x89\xC7  \xBC\x89\xD0  "
             "\xB9 \xC3 \xBF\x93 \xB7 \xB8 \xC0 \xDC\xDD\xDE\xDF",
             6, int16_t(sampleTop + 36), 0, 0, -1);
    drawText(m.screen, "\xD0\xF8 \xD1\xF8 \xD5\xF8  \x91 \x92 \x93 \x94 \x90  \xB0 \xB1 \xB2 \xB3",
             6, int16_t(sampleTop + 48), 0, 15, -1);
    save(m, "font.png", 0, 0, 415, sampleTop + 52, 3);
}

}  // namespace
}  // namespace kelpo
