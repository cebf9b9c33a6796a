// Finding the game in the book: the answers stored at a position, their scores drawn on a
// board, and the move the program plays from the book.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/position.h"
#include "book/book_file.h"

namespace kelpo {

constexpr int MAX_BOOK_CANDIDATES = 34;
// The cut value at start-up: answers scoring at least this are the ones the program plays.
constexpr int BOOK_START_CUT_VALUE = 35;
constexpr uint8_t REPAINT_CELL = 0x9D;  // a display cell value no drawing matches

// Where the lookup shows the book's opinion. The screen's board display implements it.
class BookView {
  public:
    virtual ~BookView() = default;
    // Draws the score of an answer (the book glyph and "%+4d") right-aligned at
    // x = 44 * column + 136, y = 44 * row + 35 of `square` mapped through the view rotation,
    // in the disc colour of `side`, over a cleared box 36 pixels wide in colour 2. `square` is
    // a board square.
    virtual void drawBookScore(Square square, int side, int score) = 0;
    // Sets the display's cache of what the cell of `square` shows.
    virtual void setCell(Square square, uint8_t content) = 0;
};

// The run-time clock in ticks since the program started; asked only for a random choice.
using BookTicks = std::function<int32_t()>;

struct BookAnswer {
    Square square;  // on the board
    int score;
    uint32_t index;  // record of the answer
};

// Every answer the book stores after `count` board moves, in chain order (at most one chain's
// worth; a damaged chain ends where the damage starts). Empty when the path is not in the book.
std::vector<BookAnswer> bookAnswers(BookStore& store, std::span<const int16_t> moves, int count);

// The book move for the current game, or -1. positions[count] is the current position, moves
// the board squares played from the standard start. With a display every legal answer's score
// is drawn and its cell marked for repainting. Answers scoring at least `cut` are candidates:
// with `random` one is taken by the tick count modulo their number, otherwise the best score,
// the earliest in the chain among equals. Answers that are not legal here are passed over.
Square lookupBookMove(BookStore& store, std::span<const Position> positions,
                      std::span<const int16_t> moves, int count, int side, BookView* display,
                      int cut, bool random, const BookTicks& ticks = {});
// The same on the book file at `bookPath`, opened read-only for the call; -1 without a file.
Square lookupBookMove(const std::filesystem::path& bookPath, std::span<const Position> positions,
                      std::span<const int16_t> moves, int count, int side, BookView* display,
                      int cut, bool random, const BookTicks& ticks = {});

}  // namespace kelpo
