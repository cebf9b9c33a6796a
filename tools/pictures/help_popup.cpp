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
    // a mouse whose right button is pressed, and a question mark
    c.art(262, 10,
          {
              "   ##########   ",
              "  #....#::::#   ",
              " #.....#::::::# ",
              " #.....#::::::# ",
              " #.....#::::::# ",
              " #.....#::::::# ",
              " ##############",
              " #............# ",
              " #............# ",
              " #............# ",
              " #............# ",
              " #............# ",
              " #............# ",
              "  #..........#  ",
              "  #..........#  ",
              "   #........#   ",
              "    ########    ",
          },
          {{'#', BLACK}, {'.', WHITE}, {':', RED}});
    c.pixel(277, 16, BLACK);
    c.pixel(262, 16, BLACK);
    c.art(270, 2, {"  ##", " #  ", " #  ", "  # ", "   #", "   #", "  # "}, {{'#', BLACK}});
    c.disc(302, 24, 9, BLUE);
    c.disc(301, 23, 9, CYAN);
    c.bigText("?", 302, 32, 1, BLUE, 2);
    out.push_back({"K5Mask32", 250, 8, c.cut(250, 8, 319, 41)});
}

}  // namespace kelpo::pictures
