/*
 * Paints the pieces that several screens have in common onto the caller's canvas, in screen
 * coordinates. Later strokes cover earlier ones, so within each piece the plates and backgrounds
 * come first and the details last. Nothing is kept between calls: a piece depends only on its
 * arguments and the fixed colours.
 */
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

// Covers the whole area, so it has to run before anything else is drawn there, as addPlayScreen
// does.
void drawAreaFace(Canvas& c) {
    c.fill(0, 0, AREA_RIGHT, AREA_BOTTOM, GREY);
}

namespace {

void boardIcon(Canvas& c, int x1, int y1, int x2, int y2) {
    // a corner of a board with four discs in the opening cross
    const int cell = 6, w = 4 * cell;
    // Centres the board: in the button (0, 16)-(36, 43) it starts at (6, 17) and ends at (30, 41).
    const int x = (x1 + x2 - w) / 2, y = (y1 + y2 - w) / 2;
    c.fill(x - 1, y - 1, x + w + 1, y + w + 1, DARK);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            const int sx = x + k * cell, sy = y + r * cell;
            // Neighbouring squares share their black line, which leaves a green face of 5 x 5
            // pixels in each.
            c.fill(sx, sy, sx + cell, sy + cell, BLACK);
            c.fill(sx + 1, sy + 1, sx + cell - 1, sy + cell - 1, GREEN);
        }
    // Row by row, four squares to a row: index 5 is column 1, row 1.
    const char* discs = "-----XO--OX-----";
    for (int i = 0; i < 16; ++i)
        if (discs[i] != '-')
            c.disc(x + (i % 4) * cell + cell / 2, y + (i / 4) * cell + cell / 2, 2,
                   discs[i] == 'X' ? BLACK : WHITE);
}

void databaseIcon(Canvas& c, int x1, int y1, int x2, int y2) {
    // a card box: index cards standing in a drawer
    const int cx = (x1 + x2) / 2, bottom = y2 - 3;
    // Each card lies 3 pixels right of and below the last and hides its ruled lines, so only the
    // front card's stay visible.
    for (int k = 0; k < 3; ++k) {
        const int left = cx - 11 + 3 * k, top = y1 + 3 + 3 * k;
        c.fill(left, top, left + 16, bottom - 6, BLACK);
        c.fill(left + 1, top + 1, left + 15, bottom - 6, k == 1 ? YELLOW : WHITE);
        c.hline(left + 3, left + 13, top + 3, MID);
        c.hline(left + 3, left + 10, top + 5, MID);
    }
    // Drawn after the cards to cover their lower ends, which reach 2 rows into the drawer.
    c.fill(cx - 13, bottom - 8, cx + 13, bottom, BLACK);
    c.fill(cx - 12, bottom - 7, cx + 12, bottom - 1, BROWN);
    c.hline(cx - 12, cx + 11, bottom - 7, PINK);
    c.fill(cx - 3, bottom - 5, cx + 3, bottom - 3, BLACK);
    c.fill(cx - 2, bottom - 4, cx + 2, bottom - 4, GREY);
}

void analysisIcon(Canvas& c, int x1, int y1, int x2, int y2) {
    // the bar graph of the analysis screen: black's bars up, white's down
    const int left = x1 + 4, right = x2 - 4, top = y1 + 3, bottom = y2 - 3;
    c.fill(left, top, right, bottom, BLACK);
    c.fill(left + 1, top + 1, right - 1, bottom - 1, MID);
    const int mid = (top + bottom) / 2;
    static const int up[] = {2, 3, 5, 4, 6, 8, 7, 5, 7};
    static const int down[] = {2, 4, 3, 5, 4, 3, 5, 7, 6};
    for (int k = 0; k < 9; ++k) {
        const int x = left + 2 + 3 * k;
        // Keeps the bars inside the frame: in a button from x 0 to 36, right is 32 and the ninth
        // bar would end at 31, past 30, so eight are drawn.
        if (x + 1 > right - 2) break;
        c.fill(x, mid - up[k], x + 1, mid, BLACK);
        c.fill(x, mid + 1, x + 1, mid + down[k], WHITE);
    }
}

}  // namespace

void drawScreenIcon(Canvas& c, ScreenIcon icon, int x1, int y1, int x2, int y2) {
    c.fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, GREY);
    switch (icon) {
        case ScreenIcon::Board:
            boardIcon(c, x1, y1, x2, y2);
            break;
        case ScreenIcon::Database:
            databaseIcon(c, x1, y1, x2, y2);
            break;
        case ScreenIcon::Analysis:
            analysisIcon(c, x1, y1, x2, y2);
            break;
    }
}

void drawNamePlate(Canvas& c, int x1, int y1, int x2, int y2) {
    c.raised(x1, y1, x2, y2, GREY, 2);
    c.sunken(x1 + 4, y1 + 4, x2 - 4, y2 - 4, BLUE);
    const int cx = (x1 + x2) / 2;
    // the name three times the font's size, its capitals on rows y1 + 10 .. y1 + 30
    const int nameBase = y1 + 33;
    // Each shadow goes down first, one pixel right and below, so the bright copy lies over it.
    c.bigText("KELPO", cx + 2, nameBase + 1, 1, BLACK, 3);
    c.bigText("KELPO", cx + 1, nameBase, 1, YELLOW, 3);
    // the version twice the size between a black and a white disc
    const int versionBase = y2 - 9;
    c.bigText("5.3", cx + 1, versionBase + 1, 1, BLACK, 2);
    c.bigText("5.3", cx, versionBase, 1, CYAN, 2);
    const int dy = versionBase - 13 + 6;
    c.disc(cx - 33 + 1, dy + 1, 6, GREY);
    c.disc(cx - 33, dy, 6, BLACK);
    c.disc(cx + 33 + 1, dy + 1, 6, BLACK);
    c.disc(cx + 33, dy, 6, WHITE);
}

void drawRightColumn(Canvas& c) {
    c.fill(472, 186, 476, 479, BLACK);
    c.raised(477, 186, 639, 479, GREY, 2);
    // Must follow the raised plate, which would paint over it. The panel's cut ends at row 391, so
    // that picture holds only rows 353 to 391 of this plate.
    drawNamePlate(c, 481, 353, 635, 418);
}

}  // namespace kelpo::pictures
