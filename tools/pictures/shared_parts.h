// Pieces that several screens share: the face of the board area, the icons of the screen
// buttons under the "Exit" button, and the program's name plate.
#pragma once

#include "pictures/canvas.h"

namespace kelpo::pictures {

// The board area that K5Mask01, 04 and 08 each repaint whole: (0, 0)-(471, 391). The panel and
// the bottom band beside and under it are never repainted, so none of the three reaches them.
constexpr int AREA_RIGHT = 471, AREA_BOTTOM = 391;

void drawAreaFace(Canvas& c);

// The icons inside the two screen buttons (0, 16)-(36, 43) and (38, 16)-(74, 43); their
// bevels are the buttons' own.
enum class ScreenIcon { Board, Database, Analysis };
void drawScreenIcon(Canvas& c, ScreenIcon icon, int x1, int y1, int x2, int y2);
inline void drawScreenButtons(Canvas& c, ScreenIcon left, ScreenIcon right) {
    drawScreenIcon(c, left, 0, 16, 36, 43);
    drawScreenIcon(c, right, 38, 16, 74, 43);
}

// The column right of the board under the menu, (472, 186)-(639, 479): a black groove on its
// left that continues the one around the menu, and one raised plate that the panel (K5Mask02)
// and the bottom band (K5Mask03) share, with the name plate across their seam.
void drawRightColumn(Canvas& c);

// The plate of the database screen's lower half, (8, 255)-(447, 387), that K5Mask15 shows and
// the result panels K5Mask20 .. 28 repeat where they lie over it: the ten small boards' well, a
// narrow strip for the result at the left, and between them one plain well under the two graphs
// the browser draws (discs about row 288, legal moves about row 351, x 42 .. 163).
void drawDatabasePlate(Canvas& c);
constexpr int DB_GRAPHS_X1 = 42, DB_GRAPHS_Y1 = 257, DB_GRAPHS_X2 = 163, DB_GRAPHS_Y2 = 385;
constexpr int DB_RESULT_X1 = 10, DB_RESULT_X2 = 39;

// "KELPO 5.3" in large letters with a pair of discs, on a plate (x1, y1)-(x2, y2).
void drawNamePlate(Canvas& c, int x1, int y1, int x2, int y2);

}  // namespace kelpo::pictures
