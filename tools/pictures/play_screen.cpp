// K5Mask01, the play screen's background at (0, 0): the main board with its frame and grid
// (no routine draws the grid), the margins for the row digits and column letters, the places
// of the four orientation boards and of the two screen buttons.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

// The main board: squares of 44 pixels, grid lines at 96 + 44k and 22 + 44k.
constexpr int GRID_LEFT = 96, GRID_TOP = 22, CELL = 44;
constexpr int GRID_RIGHT = GRID_LEFT + 8 * CELL, GRID_BOTTOM = GRID_TOP + 8 * CELL;

void mainBoard(Canvas& c) {
    // The frame: a raised plate whose margins carry the row digits (centred on x 87) and the
    // column letters (base row 385), both drawn black and highlighted white by the program.
    c.raised(79, 15, 451, 390, MID, 2);
    c.bevel(GRID_LEFT - 1, GRID_TOP - 1, GRID_RIGHT + 1, GRID_BOTTOM + 1, false);
    c.fill(GRID_LEFT, GRID_TOP, GRID_RIGHT, GRID_BOTTOM, BLACK);
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            c.fill(GRID_LEFT + k * CELL + 1, GRID_TOP + r * CELL + 1,
                   GRID_LEFT + (k + 1) * CELL - 1, GRID_TOP + (r + 1) * CELL - 1, GREEN);
    // The four marks where the lines of c, d and f, g rows and columns meet; three pixels
    // square, clear of the rectangles the disc routine repaints.
    for (int k : {2, 6})
        for (int r : {2, 6}) {
            const int x = GRID_LEFT + k * CELL, y = GRID_TOP + r * CELL;
            c.fill(x - 1, y - 1, x + 1, y + 1, BLACK);
        }
}

void orientationBoards(Canvas& c) {
    // Buttons (0, 48 + 86k)-(74, 129 + 86k), drawn by the program with their labels; inside
    // each, a well for the small board of 8-pixel squares that the program draws at (5, 52 + 86k).
    for (int k = 0; k < 4; ++k) {
        const int top = 48 + 86 * k;
        c.fill(1, top + 1, 73, top + 80, GREY);
        c.bevel(4, top + 3, 70, top + 69, false);
        c.fill(5, top + 4, 69, top + 68, GREEN);
    }
}

}  // namespace

void addPlayScreen(PictureList& out) {
    Canvas c(BLACK);
    drawAreaFace(c);
    drawScreenButtons(c, ScreenIcon::Database, ScreenIcon::Analysis);
    orientationBoards(c);
    mainBoard(c);
    out.push_back({"K5Mask01", 0, 0, c.cut(0, 0, AREA_RIGHT, AREA_BOTTOM)});
}

}  // namespace kelpo::pictures
