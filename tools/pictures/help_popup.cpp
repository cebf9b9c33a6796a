// K5Mask32, the picture in the help popup's top right corner, at the popup's origin + (250, 8).
// The popup (x, y)-(x + 330, y + 150) has a teal face from x + 5; its title key cap takes
// x + 16 .. x + 54 up to y + 30 and its text lines start at y + 50, so the picture stays in
// x + 250 .. x + 319, y + 8 .. y + 41. Its column is rounded to a multiple of 8, so its edges
// are the face's own colour.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

void addHelpPopup(PictureList& out) {
    Canvas c(TEAL);
    // a mouse whose right button is held, its cable leaving at the top, and a question mark
    c.art(
        258, 9,
        {
            "     ##           ", "       #          ", "        #         ", "        #         ",
            "       #          ", "   #####:###      ", "  #......#rr##    ", " #.......#rrrr#   ",
            " #.......#rrrr#   ", "#........#rrrrr#  ", "#........#rrrrr#  ", "#........#rrrrr#  ",
            "################  ", "#..............#  ", "#..............#  ", "#..............#  ",
            "#..............#  ", "#..............#  ", "#..............#  ", " #............#   ",
            " #............#   ", "  #..........#    ", "   ##......##     ", "     ######       ",
        },
        {{'#', BLACK}, {'.', WHITE}, {':', BLACK}, {'r', RED}});
    c.disc(301, 25, 12, BLUE);
    c.disc(300, 24, 12, CYAN);
    c.bigText("?", 301, 35, 1, BLACK, 2);
    c.bigText("?", 300, 34, 1, BLUE, 2);
    out.push_back({"K5Mask32", 250, 8, c.cut(250, 8, 319, 41)});
}

}  // namespace kelpo::pictures
