// The drawn boards: the main board and the four orientation boards of the play screen, and the
// strips of small boards of the analysis and database screens. Each display remembers what each
// of its cells shows, so bringing it up to date with a position repaints only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "board/position.h"
#include "screen/board_cursor.h"
#include "screen/screen.h"

namespace kelpo {

// A cell value no square holds: the next refresh repaints the cell.
constexpr int8_t STALE_CELL = -1;

struct BoardDisplay {
    // Per view cell (view row * 8 + view column): 0 empty, 1 black, 2 white; anything else is
    // stale and repaints.
    std::array<int8_t, 64> cells{};
    int16_t originX = 0, originY = 0;  // centre of view cell 0
    int16_t cellSize = 0;              // distance between neighbouring cell centres
    int16_t discRadius = 0;            // above 10: the main board's look
    std::array<int16_t, 3> colours{};  // board, black disc, white disc
    int16_t orientation = 1;           // the Symmetry between board squares and view cells
};

constexpr int PLAY_DISPLAYS = 5;       // 0 the main board, 1..4 the orientation boards
constexpr int STRIP_DISPLAYS = 20;     // the game analysis screen
constexpr int DATABASE_DISPLAYS = 10;  // the database screen, in the same storage
using PlayDisplays = std::array<BoardDisplay, PLAY_DISPLAYS>;
using StripDisplays = std::array<BoardDisplay, STRIP_DISPLAYS>;

// One flag per view cell of the main board: a legal-move cross is drawn there.
using LegalMarks = std::array<uint8_t, 64>;

// The view cell of a board square on this display, and back (every symmetry is its own inverse).
int viewCell(const BoardDisplay& d, Square square);
// Centre of a view cell in pixels.
int16_t cellCentreX(const BoardDisplay& d, int cell);
int16_t cellCentreY(const BoardDisplay& d, int cell);

// After a new game: the five play displays in their places and colours, the main board in
// orientation 1 (so orientation board 1 is the highlighted one), every cell stale; the cursor at
// a1 of the view and no legal marks. The game itself is reset by the caller.
void resetPlayDisplays(PlayDisplays& displays, BoardCursor& cursor, LegalMarks& marks);

// Every cell of the five play displays becomes v: 0 after a fresh board picture was drawn (all
// squares taken as empty), STALE_CELL to force a full repaint.
void setDisplayCells(PlayDisplays& displays, int8_t v);

// The main board's orientation becomes `orientation` (1..4): the orientation board of the old
// one loses its highlight and the new one gets it, the main board's cells go stale and the
// cursor stays on the same board square. Nothing is drawn (for screens where the play displays
// are not shown).
void changeMainOrientation(PlayDisplays& displays, BoardCursor& cursor, int orientation);
// The same on the play screen: the cursor's plus is painted over and the two orientation boards
// are redrawn empty (the next refresh draws their discs and the cursor).
void setMainOrientation(Screen& s, PlayDisplays& displays, BoardCursor& cursor, int orientation);

// An empty board: the squares in the board colour, the grid lines black; every cell 0. (The main
// board's grid comes with the play screen's picture.)
void drawBoardGrid(Screen& s, BoardDisplay& d);

// Brings one display up to date with the position; returns how many cells were repainted.
int drawDiscs(Screen& s, const Position& p, BoardDisplay& d);
// The same for play displays first..4 (first 1 leaves the main board and its analysis texts).
int refreshPlayDisplays(Screen& s, const Position& p, PlayDisplays& displays, int first = 0);

// Paints the old plus over in the colour of what its cell shows, moves the cursor to its target
// on all five play displays, and writes the main board's row and column labels with the
// cursor's in white.
void moveCursor(Screen& s, PlayDisplays& displays, BoardCursor& cursor);

// Erases the crosses of the last call that still stand on empty cells, flags the legal moves
// of the position (those whose legal flag is set) and, when `show` is set, crosses them in the
// colour of the side to move.
void drawLegalCrosses(Screen& s, const Position& p, const BoardDisplay& d, LegalMarks& marks,
                      bool show);

// The record numbers on the empty cells: numbers[square], 0 for none.
void drawSquareNumbers(Screen& s, std::span<const uint8_t, 64> numbers, const BoardDisplay& d);

// The analysis texts of one view cell of the main board: the reply above (a square, -1 pass,
// -2 blank; only with showReplies), the mark on the left and the value below, each on its own
// field, which erases the previous annotation. mark and value are font strings.
void annotateSquare(Screen& s, const char* mark, const char* value, int row, int column, int colour,
                    int reply, bool showReplies);

}  // namespace kelpo
