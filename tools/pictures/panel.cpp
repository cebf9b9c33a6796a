// K5Mask02 at (472, 186), the panel right of the board: the search time, the playing levels,
// the status line, the empty squares and the disc bar, the parking slots and auto-save, the
// analysis range.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

void searchTime(Canvas& c) {
    // Digits of 11 x 26 pixels at x 526, 544, 562 | 590, 608 on base row 219, yellow on dark
    // grey; the colon between minutes and seconds is ours.
    c.sunken(482, 189, 634, 223, DARK);
    c.fill(580, 201, 581, 202, YELLOW);
    c.fill(580, 210, 581, 211, YELLOW);
    // an hourglass
    c.art(492, 193,
          {
              "#################", "#################", " #.............# ", " #.............# ",
              "  #...........#  ", "  #:::::::::::#  ", "   #:::::::::#   ", "    #:::::::#    ",
              "     #:::::#     ", "      #:::#      ", "       #:#       ", "       #:#       ",
              "      #.:.#      ", "     #...:.#     ", "    #....:..#    ", "   #.....:...#   ",
              "  #.....:::...#  ", "  #...:::::::.#  ", " #::::::::::::.# ", " #:::::::::::::# ",
              "#################", "#################",
          },
          {{'#', BROWN}, {'.', GREY}, {':', YELLOW}});
}

void levels(Canvas& c) {
    // The ten level buttons are the program's; the button of play against the clock (level 0),
    // (607, 227)-(635, 254), is only a bevel over this stopwatch.
    c.fill(608, 228, 634, 253, GREY);
    c.fill(619, 229, 623, 230, BLACK);
    c.fill(620, 231, 622, 232, BLACK);
    c.disc(621, 243, 10, BLACK);
    c.disc(621, 243, 8, WHITE);
    for (int k = 0; k < 12; ++k) {
        static const int dx[12] = {0, 4, 7, 8, 7, 4, 0, -4, -7, -8, -7, -4};
        static const int dy[12] = {-8, -7, -4, 0, 4, 7, 8, 7, 4, 0, -4, -7};
        c.pixel(621 + dx[k] * 7 / 8, 243 + dy[k] * 7 / 8, k % 3 == 0 ? BLACK : DARK);
    }
    c.vline(621, 237, 243, BLACK);
    c.hline(621, 625, 243, RED);
}

void statusAndCounts(Canvas& c) {
    c.bevel(481, 257, 635, 282, false);  // the status line box the program fills
    c.sunken(481, 288, 635, 301, DARK);  // "Caselle Vuote" and the count, white on dark
    c.bevel(481, 303, 634, 309, false);  // the disc bar
}

void parkingSlots(Canvas& c) {
    // Six slot buttons (481 + 22k, 313)-(501 + 22k, 333) with the slot's board as dots at
    // (484 + 22k + 2i, 316 + 2j), on a small green board.
    for (int k = 0; k < 6; ++k) {
        const int x = 481 + 22 * k;
        c.fill(x + 1, 314, x + 19, 332, GREY);
        c.frame(x + 2, 315, x + 18, 331, BLACK);
        c.fill(x + 3, 316, x + 17, 330, GREEN);
    }
    // auto-save, (615, 313)-(635, 333): a floppy disk
    c.fill(616, 314, 634, 332, GREY);
    c.art(617, 315,
          {
              "###############  ",
              "#bb#:::::::#bbb# ",
              "#bb#:::##::#bbbb#",
              "#bb#:::##::#bbbb#",
              "#bb#:::::::#bbbb#",
              "#bbb#######bbbbb#",
              "#bbbbbbbbbbbbbbb#",
              "#bb###########bb#",
              "#bb#wwwwwwwww#bb#",
              "#bb#w.......w#bb#",
              "#bb#wwwwwwwww#bb#",
              "#bb#w.......w#bb#",
              "#bb#wwwwwwwww#bb#",
              "#bb#wwwwwwwww#bb#",
              "#################",
          },
          {{'#', BLACK}, {'b', BLUE}, {':', GREY}, {'w', WHITE}, {'.', MID}});
}

}  // namespace

void addPanel(PictureList& out) {
    Canvas c(BLACK);
    drawRightColumn(c);
    searchTime(c);
    levels(c);
    statusAndCounts(c);
    parkingSlots(c);
    c.bevel(481, 339, 635, 349, false);  // the analysis range line
    out.push_back({"K5Mask02", 472, 186, c.cut(472, 186, 639, AREA_BOTTOM)});
}

}  // namespace kelpo::pictures
