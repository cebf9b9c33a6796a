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
    c.disc(bx + 1, dy + 1, 10, DARK);
    c.disc(bx, dy, 10, BLACK);
    c.disc(wx + 1, dy + 1, 10, DARK);
    c.disc(wx, dy, 10, WHITE);
    const char cup[2] = {char(0xB1), 0}, half[2] = {char(0xAB), 0};
    if (result == 0) {
        c.bigText(half, (bx + wx) / 2, dy + 7, 1, BLACK, 2);
    } else {
        const int x = result == 1 ? bx : wx;
        c.bigText(cup, x + 1, Y1 + 22, 1, BLACK, 2);
        c.bigText(cup, x, Y1 + 21, 1, YELLOW, 2);
    }
    // the discs at the end: the side with more shown larger, and the sign between them
    c.sunken(X1 + 6, Y1 + 54, X2 - 4, Y2 - 4, GREEN);
    const int y = Y1 + 76, mx = (bx + wx) / 2;
    const int rb = discs == 1 ? 11 : discs == 2 ? 6 : 8, rw = discs == 2 ? 11 : discs == 1 ? 6 : 8;
    c.disc(bx + 1, y + 1, rb, DARK);
    c.disc(bx, y, rb, BLACK);
    c.disc(wx + 1, y + 1, rw, DARK);
    c.disc(wx, y, rw, WHITE);
    for (int shade = 1; shade >= 0; --shade) {
        const int ink = shade ? BLACK : YELLOW, x0 = mx + shade, y0 = y + shade;
        if (discs == 0) {
            c.fill(x0 - 7, y0 - 5, x0 + 7, y0 - 3, ink);
            c.fill(x0 - 7, y0 + 3, x0 + 7, y0 + 5, ink);
            continue;
        }
        // a wedge pointing at the side with fewer discs
        for (int k = 0; k <= 11; ++k) {
            const int h = discs == 1 ? 11 - k : k;
            c.fill(x0 - 6 + k, y0 - h, x0 - 5 + k, y0 + h, ink);
        }
    }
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
