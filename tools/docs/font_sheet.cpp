// kelpo-font-sheet FILE.png: the sheet of the font for docs/font.png, every glyph in its cell
// with its advance width as a band under it, and lines of sample text in the program's colours.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/screenshot.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace kelpo {
namespace {

// Draws the whole sheet on a headless screen and then saves only its used corner. The glyphs go
// into a grid of sixteen by sixteen cells, row by high hex digit and column by low, and two-colour
// sample lines follow below. Every position derives from the grid's origin and cell size, so the
// later steps depend on those four constants. The drawn pixels are read back one by one and handed
// to the PNG writer, whose success decides the exit status that main returns.
int drawSheet(const char* path) {
    auto backend = makeHeadlessPlatform({});
    Screen s{backend->platform()};
    const HeadlessVideo& video = backend->video;
    fillRect(s, 0, 0, 639, 479, 7);
    const int cellW = 24, cellH = 16, left = 24, top = 16;
    char hex[4];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%X", i);
        drawText(s, hex, int16_t(left + i * cellW + cellW / 2), int16_t(top - 5), 1, 1, -1);
        std::snprintf(hex, sizeof hex, "%X_", i);
        drawText(s, hex, int16_t(left - 4), int16_t(top + i * cellH + 11), 2, 1, -1);
    }
    for (int c = 0; c < 256; ++c) {
        const int x = left + (c % 16) * cellW, y = top + (c / 16) * cellH;
        // Filling from x + 1 and y + 1 leaves one pixel of the grey ground between neighbours:
        // cell 0 covers columns 25 to 47, cell 1 starts at 49, and column 48 stays as the grid
        // line.
        fillRect(s, int16_t(x + 1), int16_t(y + 1), int16_t(x + cellW - 1), int16_t(y + cellH - 1),
                 15);
        // The advance width as a light band under the glyph.
        const int gx = x + 8, gy = y + 4;
        // Code 0 ends a C string, so it can't be drawn as text; its cell stays blank.
        if (c != 0)
            fillRect(s, int16_t(gx), int16_t(gy + 9), int16_t(gx + fontGlyphs[c][0] - 1),
                     int16_t(gy + 9), 11);
        const char text[2] = {char(c), 0};
        if (c != 0) drawText(s, text, int16_t(gx), int16_t(gy + 7), 0, 0, -1);
    }
    // 16 + 16 * 16 + 8 = 280, eight pixels below the grid's last row.
    const int sampleTop = top + 16 * cellH + 8;
    fillRect(s, 0, int16_t(sampleTop), 415, int16_t(sampleTop + 52), 2);
    drawText(s, "Nuova Partita  Livello di Gioco  Chiudo il programma ?", 6,
             int16_t(sampleTop + 12), 0, 0, -1);
    drawText(s, "The quick brown fox jumps over the lazy dog: 0123456789.", 6,
             int16_t(sampleTop + 24), 0, 15, -1);
    drawText(s,
             "Citt\x85, perch\x82, pi\x97, cos\x8D, per\x95 \x89\xBA\x89\xC7  \xBC\x89\xD0  "
             "\xB9 \xC3 \xBF\x93 \xB7 \xB8 \xC0 \xDC\xDD\xDE\xDF",
             6, int16_t(sampleTop + 36), 0, 0, -1);
    drawText(s, "\xD0\xF8 \xD1\xF8 \xD5\xF8  \x91 \x92 \x93 \x94 \x90  \xB0 \xB1 \xB2 \xB3", 6,
             int16_t(sampleTop + 48), 0, 15, -1);

    // Both are inclusive, hence the + 1 in the size passed on: 416 by 333 pixels before scaling.
    const int x2 = 415, y2 = sampleTop + 52;
    std::vector<uint8_t> crop;
    for (int y = 0; y <= y2; ++y)
        for (int x = 0; x <= x2; ++x) crop.push_back(video.at(x, y));
    if (!writeIndexedPng(path, crop.data(), x2 + 1, y2 + 1, standardPalette, 3)) {
        std::fprintf(stderr, "kelpo-font-sheet: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kelpo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelpo-font-sheet FILE.png\n");
        return 2;
    }
    return kelpo::drawSheet(argv[1]);
}
