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
    // Over the plate it lies on, so that the graphs drawn across it stand on the plate's plain
    // well; the two marks keep to the strip at the left.
    Canvas c(BLACK);
    drawDatabasePlate(c);
    constexpr int X1 = DB_RESULT_X1, X2 = DB_RESULT_X2, MX = (X1 + X2) / 2;
    // the recorded result: the winner's disc under a cup, or both discs under a half
    c.sunken(X1, 280, X2, 328, result == 0 ? GREEN : result == 1 ? GREY : MID);
    const char cup[2] = {char(0xB1), 0}, half[2] = {char(0xAB), 0};
    if (result == 0) {
        c.bigText(half, MX, 300, 1, BLACK, 2);
        c.disc(MX - 7, 316, 6, BLACK);
        c.disc(MX + 7, 316, 6, WHITE);
    } else {
        c.bigText(cup, MX + 1, 301, 1, BLACK, 2);
        c.bigText(cup, MX, 300, 1, YELLOW, 2);
        c.disc(MX + 1, 316, 9, DARK);
        c.disc(MX, 315, 9, result == 1 ? BLACK : WHITE);
    }
    // the discs at the end: the side with more on top and larger, or two alike
    c.sunken(X1, 331, X2, 378, GREEN);
    const int more = discs == 2 ? WHITE : BLACK, fewer = discs == 2 ? BLACK : WHITE;
    const int r1 = discs == 0 ? 7 : 10, r2 = discs == 0 ? 7 : 5;
    c.disc(MX + 1, 344, r1, DARK);
    c.disc(MX, 343, r1, more);
    c.disc(MX + 1, 368, r2, DARK);
    c.disc(MX, 367, r2, fewer);
    if (discs == 0) {
        c.fill(MX - 4, 353, MX + 4, 354, YELLOW);
        c.fill(MX - 4, 356, MX + 4, 357, YELLOW);
    }
    return c.cut(8, 278, 167, 380);
}

}  // namespace

void addResultPanels(PictureList& out) {
    for (int result = 0; result < 3; ++result)
        for (int discs = 0; discs < 3; ++discs)
            out.push_back({"K5Mask" + std::to_string(20 + 3 * result + discs), 8, 278,
                           resultPanel(result, discs)});
}

}  // namespace kelpo::pictures
