// What the pass refresh asks of the book.
#pragma once

namespace kelpo {

struct Session;

// F4: the book's moves of the current position drawn on the main board.
void showBookMoves(Session& s);

}  // namespace kelpo
