// K5Mask20 .. 28 at (8, 278): how the game shown on the database screen ended, picture
// 20 + 3 e + v with e the recorded result (0 a draw, 1 black won, 2 white won) and v the final
// discs (0 equal, 1 black has more, 2 white has more). They disagree when a game was decided
// otherwise than on the board, and the panel shows both.
#include <string>

#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

std::vector<uint8_t> resultPanel(int result, int discs) {
    Canvas c(BLACK);
    constexpr int X1 = 8, Y1 = 278, X2 = 167, Y2 = 380;
    c.sunken(X1 + 2, Y1, X2, Y2, DARK);
    // the recorded result: the winner's disc under a cup, or both under a half
    c.sunken(X1 + 6, Y1 + 4, X2 - 4, Y1 + 50, result == 0 ? GREEN : result == 1 ? GREY : MID);
    const int bx = X1 + 45, wx = X2 - 39, dy = Y1 + 34;
    c.disc(bx + 1, dy + 1, 10, WHITE);
    c.disc(bx, dy, 10, BLACK);
    c.disc(wx + 1, dy + 1, 10, BLACK);
    c.disc(wx, dy, 10, WHITE);
    const char cup[2] = {char(0xB1), 0}, half[2] = {char(0xAB), 0};
    if (result == 0) {
        c.bigText(half, (bx + wx) / 2, dy + 7, 1, BLACK, 2);
    } else {
        const int x = result == 1 ? bx : wx;
        c.bigText(cup, x + 1, Y1 + 22, 1, BLACK, 2);
        c.bigText(cup, x, Y1 + 21, 1, YELLOW, 2);
    }
    // the discs at the end: more, equal or fewer for black
    c.sunken(X1 + 6, Y1 + 54, X2 - 4, Y2 - 4, GREEN);
    const int y = Y1 + 77;
    c.disc(bx, y, 8, BLACK);
    c.disc(wx, y, 8, WHITE);
    const char* sign = discs == 0 ? "=" : discs == 1 ? ">" : "<";
    c.bigText(sign, (bx + wx) / 2 + 1, y + 9, 1, BLACK, 3);
    c.bigText(sign, (bx + wx) / 2, y + 8, 1, discs == 0 ? WHITE : YELLOW, 3);
    return c.cut(X1, Y1, X2, Y2);
}

}  // namespace

void addResultPanels(PictureList& out) {
    for (int result = 0; result < 3; ++result)
        for (int discs = 0; discs < 3; ++discs)
            out.push_back({"K5Mask" + std::to_string(20 + 3 * result + discs), 8, 278,
                           resultPanel(result, discs)});
}

}  // namespace kelpo::pictures
