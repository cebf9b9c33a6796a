// The game diagrams drawn on the screen before they are saved: the text diagram as it will be
// written, and the picture of the board that is saved as a PCX file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "board/position.h"
#include "screen/screen.h"

namespace kelpo {

// The texts of every diagram: the title (the game's notes) and the two players.
struct DiagramTexts {
    std::string_view title, blackName, whiteName;
};

// The text diagram at (x, y): the three texts, the 8 x 8 grid with "X", "O" and "." and the
// numbers of the listed moves, the first numbered 61 minus the position's empty squares. Every
// square is seen through the view.
void drawTextPreview(Screen& s, int16_t x, int16_t y, const DiagramTexts& texts, const Position& p,
                     std::span<const int16_t> moves, int view);

// What the board picture shows. The position and the counting position are entries of the
// game's stack: the entry before the position tells which discs changed, and the side to move
// of the entry k places after it gives the colour of the k-th listed move where its square is
// empty in the position.
struct BoardDiagram {
    DiagramTexts texts;
    std::span<const Position> stack;
    int position = 0;  // index in the stack
    int counting = 0;  // whose disc counts are shown
    std::span<const int16_t> moves;
    int first = 1;  // the number of the first listed move
    bool markChanges = false;
    int view = 1;
    bool green = false;
};

void drawBoardDiagram(Screen& s, int16_t x, int16_t y, const BoardDiagram& d);

}  // namespace kelpo
