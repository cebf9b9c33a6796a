// The database screen: K5Mask08 at (0, 0) with the list of games, and K5Mask15 at (8, 255)
// behind its ten small boards, the result panel and the two graphs.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

void drawDatabasePlate(Canvas& c) {
    c.raised(8, 255, 447, 387, GREY);
    // boards of 6-pixel squares with their top-left line at (175 + 55 (k mod 5),
    // 259 + 63 (k div 5)), labels ending at x 218 + 55 (k mod 5) on base rows 318 and 381
    c.sunken(170, 257, 445, 385, TEAL);
    for (int k = 0; k < 10; ++k) {
        const int x = 175 + 55 * (k % 5), y = 259 + 63 * (k / 5);
        c.bevel(x - 1, y - 1, x + 49, y + 49, false, 1, CYAN, DARK);
        c.miniBoard(x, y, 6, nullptr);
    }
    // the result panel K5Mask20 .. 28 at (8, 278) fills the strip between rows 278 and 380
    c.sunken(DB_RESULT_X1 - 1, DB_GRAPHS_Y1 - 1, DB_RESULT_X2 + 1, DB_GRAPHS_Y2 + 1, DARK);
    // a black bar grows up and a white one down from each graph's axis, two pixels a move
    c.sunken(DB_GRAPHS_X1 - 1, DB_GRAPHS_Y1 - 1, DB_GRAPHS_X2 + 3, DB_GRAPHS_Y2 + 1, GREEN);
}

void addDatabaseScreen(PictureList& out) {
    {
        Canvas c(BLACK);
        drawAreaFace(c);
        drawScreenButtons(c, ScreenIcon::Board, ScreenIcon::Analysis);
        // navigation (90 .. 288) and the three filters (368 .. 461), on y 27 .. 40
        c.sunken(84, 25, 294, 42, MID);
        c.sunken(362, 25, 467, 42, MAGENTA);
        // the list, cleared to teal by the browser: the current game at y 63, sixteen lines
        // (7, 67 + 11k)-(462, 75 + 11k) below; columns tournament x 8, black 199, white 314,
        // discs ending at 442 and 461
        c.sunken(5, 43, 466, 242, TEAL);
        c.fill(6, 44, 465, 52, MID);  // the column heads
        const char cup[2] = {char(0xB1), 0}, black[2] = {char(0xB2), 0}, white[2] = {char(0xB3), 0};
        c.text(cup, 10, 51, 0, BLACK);
        c.text(black, 201, 51, 0, BLACK);
        c.text(white, 316, 51, 0, WHITE);
        c.disc(437, 47, 3, BLACK);
        c.disc(456, 47, 3, WHITE);
        out.push_back({"K5Mask08", 0, 0, c.cut(0, 0, AREA_RIGHT, AREA_BOTTOM)});
    }
    {
        Canvas c(BLACK);
        drawDatabasePlate(c);
        out.push_back({"K5Mask15", 8, 255, c.cut(8, 255, 447, 387)});
    }
}

}  // namespace kelpo::pictures
