// The play screen's five boards as the main loop and the commands use them: the main board and
// the four orientation boards, each with the cells it shows.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "screen/screen.h"

namespace kelpo {

struct PlayBoard {
    std::array<int8_t, 64> cells{};  // per view cell: 0 empty, 1 black, 2 white, -1 stale
    int16_t originX = 0, originY = 0, cellSize = 0, discRadius = 0;
    std::array<int16_t, 3> colours{2, 0, 15};
    int16_t orientation = 1;
};

struct PlayBoards {
    std::array<PlayBoard, 5> boards;
    std::array<uint8_t, 65> legalMarks{};  // per view cell of the main board, then the show flag
    // The cursor as drawn: the last cell marked.
    int16_t drawnRow = 0, drawnColumn = 0;
};

// The boards of a new game: orientation 1, every cell stale.
void resetPlayBoards(PlayBoards& b);
// Every cell of the five boards set to v: 0 after a fresh background, -1 to force a redraw.
void setBoardCells(PlayBoards& b, int8_t v);
// Brings board k up to date with the position.
void drawBoardDiscs(Screen& s, PlayBoard& board, const Position& p);
// The cursor mark moves to (row, column) of the main board's view; the labels follow it.
void drawBoardCursor(Screen& s, PlayBoards& b, int row, int column);
void drawLegalCrosses(Screen& s, PlayBoards& b, const Position& p);
// The record numbers on the main board's empty cells.
void drawRecordNumbers(Screen& s, PlayBoard& board, const std::array<uint8_t, 64>& numbers);
// The small board of an orientation gets its background colour: 10 when it is the main
// board's, else 2; then it is drawn anew.
void highlightOrientationBoard(Screen& s, PlayBoards& b, int orientation, bool on,
                               const Position& p);

}  // namespace kelpo
