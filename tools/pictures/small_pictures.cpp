// The small pictures of the bottom band: the serial link off and on (K5Mask06, 07 at (488, 424)),
// the sound off and on (K5Mask10, 11 at (568, 424)) and the output types (K5Mask40 .. 48 at
// (480, 439)), each showing what that type outputs.
#include <string>

#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

// The link button's label is a grid of dots (x 495 .. 543 odd, rows 427 .. 433 odd) that
// falls on the pins of a connector; lit green when the link is on.
std::vector<uint8_t> linkPicture(bool on) {
    Canvas c(GREY);
    const int body = on ? LIGHT_GREEN : MID, edge = on ? GREEN : DARK;
    c.fill(488, 424, 551, 434, GREY);
    // a D-shaped connector shell around the pins
    c.fill(492, 425, 546, 434, BLACK);
    c.fill(493, 425, 545, 433, edge);
    c.fill(494, 426, 544, 433, body);
    c.pixel(492, 434, GREY);
    c.pixel(546, 434, GREY);
    // the screws at both ends
    for (int x : {489, 549}) {
        c.fill(x - 1, 427, x + 1, 431, BLACK);
        c.vline(x, 428, 430, on ? YELLOW : GREY);
    }
    return c.cut(488, 424, 551, 434);
}

// The sound button's label is a small grille (x 591 .. 599, rows 427 .. 433): a loudspeaker
// with sound waves when on, struck through when off.
std::vector<uint8_t> soundPicture(bool on) {
    Canvas c(GREY);
    c.fill(568, 424, 631, 434, GREY);
    c.fill(589, 425, 600, 434, BLACK);
    c.fill(590, 426, 599, 433, on ? YELLOW : MID);
    c.art(578, 424,
          {
              "..........#",
              ".........##",
              "........#:#",
              "#######:#:#",
              "#::::::#::#",
              "#::::::#::#",
              "#######:#:#",
              "........#:#",
              ".........##",
              "..........#",
          },
          {{'#', BLACK}, {':', on ? YELLOW : MID}});
    if (on) {
        c.art(603, 424,
              {
                  "...#.....#....",
                  "#...#.....#...",
                  ".#...#.....#..",
                  ".#...#.....#..",
                  ".#...#.....#..",
                  ".#...#.....#..",
                  ".#...#.....#..",
                  "#...#.....#...",
                  "...#.....#....",
              },
              {{'#', BLACK}});
    } else {
        for (int k = 0; k < 9; ++k) {
            c.fill(605 + k, 425 + k, 606 + k, 425 + k, RED);
            c.fill(613 - k, 425 + k, 614 - k, 425 + k, RED);
        }
    }
    return c.cut(568, 424, 631, 434);
}

// The boards of the output pictures: 8 x 8 squares of 4 pixels, white with grey lines as
// printed, or green with black lines for the coloured types; discs of 3 x 3 pixels, a white
// one printed as a ring.
constexpr const char* START = "---------------------------OX------XO---------------------------";
constexpr const char* MIDGAME =
    "--------"
    "--------"
    "---O-X--"
    "--OOXX--"
    "---XOX--"
    "---XXXO-"
    "----X---"
    "--------";

void outputBoard(Canvas& c, int x, int y, const char* discs, bool coloured) {
    const int lines = coloured ? BLACK : MID, face = coloured ? GREEN : WHITE;
    c.fill(x, y, x + 32, y + 32, lines);
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            c.fill(x + 4 * k + 1, y + 4 * r + 1, x + 4 * k + 3, y + 4 * r + 3, face);
    for (int i = 0; i < 64; ++i) {
        if (discs[i] != 'X' && discs[i] != 'O') continue;
        const int cx = x + (i % 8) * 4 + 2, cy = y + (i / 8) * 4 + 2;
        if (discs[i] == 'X' || !coloured) c.fill(cx - 1, cy - 1, cx + 1, cy + 1, BLACK);
        if (discs[i] == 'O')
            c.fill(cx - (coloured ? 1 : 0), cy - (coloured ? 1 : 0), cx + (coloured ? 1 : 0),
                   cy + (coloured ? 1 : 0), WHITE);
    }
}

std::vector<uint8_t> outputPicture(int type) {
    Canvas c(GREY);
    const bool coloured = type % 2 == 1;
    // the sheet the output goes on, filling the button
    c.fill(480, 439, 555, 475, GREY);
    c.fill(482, 440, 553, 474, WHITE);
    c.frame(481, 439, 554, 475, DARK);
    if (type == 48) {
        // the analysis listing: move, value, better move and its value
        static const char* const lines[] = {"54.f2", "+4", "55.g1", "-2", "56.b7", "+6"};
        for (int k = 0; k < 3; ++k) {
            c.text(lines[2 * k], 485, 450 + 11 * k, 0, BLACK);
            c.text(lines[2 * k + 1], 551, 450 + 11 * k, 2, k == 1 ? RED : BLACK);
        }
        return c.cut(480, 439, 555, 475);
    }
    if (type <= 43) {
        if (type <= 41) {
            // the game: the start and the moves from it
            outputBoard(c, 484, 441, START, coloured);
            static const char* const moves[] = {"1 f5", "2 d6", "3 c3"};
            for (int k = 0; k < 3; ++k) c.text(moves[k], 522, 450 + 11 * k, 0, BLACK);
        } else {
            // the position alone
            outputBoard(c, 501, 441, MIDGAME, coloured);
        }
        return c.cut(480, 439, 555, 475);
    }
    // the position after the last move, with its number and square
    outputBoard(c, 484, 441, MIDGAME, coloured);
    const bool marked = type >= 46;
    c.text("37", 535, 453, 1, BLACK);
    c.text("f5", 535, 466, 1, marked ? RED : BLACK);
    if (marked) {
        // f5 is column 5, row 4: the square ringed on the board
        const int x = 484 + 5 * 4, y = 441 + 4 * 4;
        c.frame(x - 1, y - 1, x + 5, y + 5, RED);
    }
    return c.cut(480, 439, 555, 475);
}

}  // namespace

void addSmallPictures(PictureList& out) {
    out.push_back({"K5Mask06", 488, 424, linkPicture(false)});
    out.push_back({"K5Mask07", 488, 424, linkPicture(true)});
    out.push_back({"K5Mask10", 568, 424, soundPicture(false)});
    out.push_back({"K5Mask11", 568, 424, soundPicture(true)});
    for (int type = 40; type <= 48; ++type)
        out.push_back({"K5Mask" + std::to_string(type), 480, 439, outputPicture(type)});
}

}  // namespace kelpo::pictures
