// K5Mask03 at (0, 392), the bottom band: the opening, notes and name lines beside their buttons,
// the two clocks with the switch between them, disc counts and mobilities, the database
// figures, and on the right the places of the link, sound, output, PCX and ASCII buttons.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

void textLines(Canvas& c) {
    // Buttons at (4, 395), (4, 411), (4, 427) and (379, 427) are the program's. The opening
    // name is written at (35, 405) in light blue and the notes at (35, 421) in yellow, on
    // dark blue; the black player's name at (35, 437) in black on light grey, the white
    // player's ending at (371, 437) in white on grey.
    c.sunken(31, 395, 403, 408, BLUE);
    c.sunken(31, 411, 403, 424, BLUE);
    c.sunken(31, 427, 201, 440, GREY);
    c.sunken(205, 427, 375, 440, MID);
}

// One side's counts: the disc count on base row 457 and the mobility on 472 (two digits at x 40
// for black, 349 for white); a large disc of the side's colour tells whose they are, and a small
// disc and a cross (the legal-move mark) which is which.
void sideCounts(Canvas& c, int x1, int x2, int iconX, int bigX, int face, int side) {
    c.sunken(x1, 443, x2, 476, face);
    const int ink = side == 1 ? BLACK : WHITE;
    c.disc(bigX + 1, 460, 10, side == 1 ? WHITE : BLACK);
    c.disc(bigX, 459, 10, ink);
    c.disc(iconX, 452, 3, ink);
    drawCross(c.screen(), int16_t(iconX), 467, 3, int16_t(ink));
}

void clocks(Canvas& c) {
    // Black's clock (71, 444)-(177, 475): digits black on light grey at x 87, 105 | 133, 151;
    // white's (229, 444)-(335, 475): white on grey at 245, 263 | 291, 309; both on base row
    // 472. The colons are ours.
    c.sunken(70, 443, 178, 476, GREY);
    c.sunken(228, 443, 336, 476, MID);
    for (int y : {452, 464}) {
        c.fill(123, y, 125, y + 2, BLACK);
        c.fill(281, y, 283, y + 2, WHITE);
    }
    // the switch (182, 448)-(224, 472), a bevel over "start / stop"
    c.fill(183, 449, 223, 471, GREY);
    c.art(189, 454,
          {
              "##.........##.##",
              "###........##.##",
              "####.......##.##",
              "#####......##.##",
              "######.....##.##",
              "#######....##.##",
              "######.....##.##",
              "#####......##.##",
              "####.......##.##",
              "###........##.##",
              "##.........##.##",
          },
          {{'#', BLACK}});
    c.fill(190, 467, 216, 467, DARK);
    c.pixel(190, 466, DARK);
    c.pixel(216, 466, DARK);
    sideCounts(c, 3, 66, 32, 15, GREY, 1);
    sideCounts(c, 340, 403, 374, 391, MID, 2);
}

void databaseFigures(Canvas& c) {
    // Written by the database browser: the games passing the filters right-aligned at
    // (463, 425), all games at (463, 441), both in yellow, and the two shares of black in the
    // boxes (417, 448)-(466, 459) and (417, 464)-(466, 475).
    c.sunken(406, 395, 469, 477, DARK);
    // a stack of records, the database's sign
    for (int k = 0; k < 3; ++k) {
        const int y = 398 + 4 * k;
        c.fill(420, y, 454, y + 5, BLACK);
        c.fill(421, y + 1, 453, y + 4, k == 0 ? MAGENTA : ROSE);
        c.hline(424, 440, y + 2, WHITE);
    }
    c.hline(409, 466, 445, MID);
}

void rightButtons(Canvas& c) {
    // link (481, 422)-(556, 435) and sound (559, 422)-(635, 435): bevels over the pictures
    // K5Mask06/07 at (488, 424) and K5Mask10/11 at (568, 424)
    c.fill(482, 423, 555, 434, GREY);
    c.fill(560, 423, 634, 434, GREY);
    // PCX (559, 438)-(596, 476): a framed picture
    c.fill(560, 439, 595, 475, GREY);
    c.fill(565, 442, 590, 463, BLACK);
    c.fill(566, 443, 589, 462, WHITE);
    c.fill(568, 445, 587, 460, CYAN);
    c.fill(568, 455, 587, 460, GREEN);
    c.disc(582, 449, 2, YELLOW);
    c.art(569, 451, {"...#.....", "..###....", ".#####.#.", "#######.#"}, {{'#', DARK}});
    c.text("PCX", 578, 474, 1, BLACK);
    // ASCII (598, 438)-(635, 476): a page of text
    c.fill(599, 439, 634, 475, GREY);
    c.fill(606, 441, 627, 464, BLACK);
    c.fill(607, 442, 626, 463, WHITE);
    for (int k = 0; k < 6; ++k) c.hline(609, k % 3 == 2 ? 618 : 624, 445 + 3 * k, DARK);
    c.text("TXT", 617, 474, 1, BLACK);
}

}  // namespace

void addBottomBand(PictureList& out) {
    Canvas c(BLACK);
    c.raised(0, 392, AREA_RIGHT, 479, GREY, 2);
    drawRightColumn(c);
    textLines(c);
    clocks(c);
    databaseFigures(c);
    rightButtons(c);
    out.push_back({"K5Mask03", 0, 392, c.cut(0, 392, 639, 479)});
}

}  // namespace kelpo::pictures
