// The strips of small boards: twenty on the game analysis screen, ten on the database screen,
// in one storage. Board k shows stack entry first + k, with the move that led to it below.
#pragma once

#include <cstdint>
#include <span>

#include "board/position.h"
#include "screen/board_display.h"

namespace kelpo {

enum class StripScreen : int16_t { Analysis, Database };

// Geometry of the strip of the game analysis screen (20 boards) and of the database screen
// (the first 10), every board in `orientation` and every cell stale; written each time the
// screen is entered.
void layoutStripDisplays(StripDisplays& displays, int orientation);
void layoutDatabaseDisplays(StripDisplays& displays, int orientation);

// Brings boards 0..last - first up to date with stack entries first..last and writes each one's
// label: "n.Cr" for the move that led to entry n (moves[n - 1], in the view of board 0), in
// black or white by who made it (the side to move of entry n - 1), blank for entry 0. The
// range is cut to the screen's boards and to the stack. Returns the squares repainted.
int refreshStrip(Screen& s, std::span<const Position> stack, std::span<const int16_t> moves,
                 int first, int last, StripDisplays& displays, StripScreen screen);

// The strip turns: each of the first `count` boards takes the next orientation ((o AND 3) + 1),
// every cell stale; the main board follows board 0 (changeMainOrientation, nothing drawn on the
// play displays, which are not on the screen).
void rotateStrip(StripDisplays& displays, int count, PlayDisplays& play, BoardCursor& cursor);

// Board k's background becomes 10 (the highlighted one) or 2; boards whose colour changed
// get a fresh grid, the next refresh draws their discs.
void highlightStripBoard(Screen& s, StripDisplays& displays, int count, int highlighted);

}  // namespace kelpo
