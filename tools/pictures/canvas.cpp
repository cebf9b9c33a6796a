/*
 * Draws shapes, text and small boards on an in-memory screen and encodes rectangles of it as PCX.
 * The drawing calls go through screen_, which reaches video_ by way of machine_; the constructor
 * and cut use video_ directly. Draw first and cut afterwards, since a cut holds the pixels as they
 * stand at that moment. Coordinates are screen pixels with inclusive corners, and they are
 * narrowed to int16_t on the way to the screen functions.
 */
#include "pictures/canvas.h"

#include <cstring>

#include "screen/font.h"
#include "screen/pcx.h"

namespace kelpo::pictures {

// Sets one byte per pixel; the mask keeps the background within the colours 0 .. 15.
Canvas::Canvas(int background) {
    std::memset(video_.pixels(), background & 15, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
}

void Canvas::fill(int x1, int y1, int x2, int y2, int c) {
    fillRect(screen_, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(c));
}

void Canvas::pixel(int x, int y, int c) {
    putPixel(screen_, int16_t(x), int16_t(y), int16_t(c));
}

void Canvas::disc(int cx, int cy, int r, int c) {
    fillDisc(screen_, int16_t(cx), int16_t(cy), int16_t(r), int16_t(c));
}

void Canvas::stipple(int x1, int y1, int x2, int y2, int c) {
    ditherRect(screen_, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(c));
}

void Canvas::frame(int x1, int y1, int x2, int y2, int c) {
    hline(x1, x2, y1, c);
    hline(x1, x2, y2, c);
    vline(x1, y1, y2, c);
    vline(x2, y1, y2, c);
}

// Each pass draws one ring further in. The top and left edges stop a pixel short, leaving the top
// right and bottom left corners to the bottomRight colour.
void Canvas::bevel(int x1, int y1, int x2, int y2, bool up, int width, int light, int dark) {
    const int topLeft = up ? light : dark, bottomRight = up ? dark : light;
    for (int k = 0; k < width; ++k) {
        hline(x1 + k, x2 - k, y2 - k, bottomRight);
        vline(x2 - k, y1 + k, y2 - k, bottomRight);
        hline(x1 + k, x2 - k - 1, y1 + k, topLeft);
        vline(x1 + k, y1 + k, y2 - k - 1, topLeft);
    }
}

void Canvas::raised(int x1, int y1, int x2, int y2, int face, int width, int light, int dark) {
    fill(x1, y1, x2, y2, face);
    bevel(x1, y1, x2, y2, true, width, light, dark);
}

void Canvas::sunken(int x1, int y1, int x2, int y2, int face, int width, int light, int dark) {
    fill(x1, y1, x2, y2, face);
    bevel(x1, y1, x2, y2, false, width, light, dark);
}

void Canvas::text(const char* s, int x, int y, int align, int c) {
    drawText(screen_, s, int16_t(x), int16_t(y), int16_t(align), int16_t(c), -1);
}

void Canvas::bigText(const char* s, int x, int y, int align, int c, int scale) {
    const int w = textWidth(s) * scale;
    int tx = align == 0 ? x : align == 1 ? x - w / 2 : x - (w - 1);
    // y is the bottom row: at scale 2 and y = 20 the text covers rows 5 .. 20.
    const int top = y - 8 * scale + 1;
    for (const char* p = s; *p; ++p) {
        // The cast keeps character codes above 0x7F from becoming negative indexes. g[0] is the
        // advance width and g[1] .. g[8] are the rows, leftmost pixel in the high bit.
        const uint8_t* g = fontGlyphs[uint8_t(*p)];
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (g[1 + row] & (0x80 >> col))
                    fill(tx + col * scale, top + row * scale, tx + col * scale + scale - 1,
                         top + row * scale + scale - 1, c);
        tx += g[0] * scale;
    }
}

void Canvas::art(int x, int y, std::initializer_list<const char*> rows,
                 std::initializer_list<Ink> ink) {
    int r = 0;
    for (const char* row : rows) {
        for (int col = 0; row[col]; ++col)
            for (const Ink& i : ink)
                if (row[col] == i.key) pixel(x + col, y + r, i.colour);
        ++r;
    }
}

// The board spans 8 * cell + 1 pixels, as the closing grid line is included: cell 6 gives 49
// pixels, squares of 5 and a default disc radius of 2. A non-null discs must hold 64 characters.
void Canvas::miniBoard(int x, int y, int cell, const char* discs, int board, int radius) {
    fill(x, y, x + 8 * cell, y + 8 * cell, colour::BLACK);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const int cx = x + c * cell, cy = y + r * cell;
            fill(cx + 1, cy + 1, cx + cell - 1, cy + cell - 1, board);
            const char d = discs ? discs[8 * r + c] : '-';
            if (d != 'X' && d != 'O') continue;
            const int rad = radius >= 0 ? radius : (cell - 2) / 2;
            disc(cx + cell / 2, cy + cell / 2, rad, d == 'X' ? colour::BLACK : colour::WHITE);
        }
}

std::vector<uint8_t> Canvas::cut(int x1, int y1, int x2, int y2) {
    return encodePcx(video_, x1, y1, x2, y2, standardPcxPalette());
}

}  // namespace kelpo::pictures
