// What the main loop asks of the book each pass.
#pragma once

namespace kelpo {

struct Session;

// F4: the book's moves of the current position drawn on the main board.
void showBookMoves(Session& s);

}  // namespace kelpo
