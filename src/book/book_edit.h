// Growing and pruning the book by hand, one record at a time on the file.
#pragma once

#include <filesystem>
#include <span>

#include "book/book_file.h"
#include "book/value_dialog.h"

namespace kelpo {

// Answers the score dialog as a user would: steps to the wanted score and confirms, or
// cancels when no score is given. The tools that add scored moves use it.
class TypedScore final : public ValueDialog {
  public:
    explicit TypedScore(const int* wanted) : wanted_(wanted) {}
    bool open() override { return true; }
    void show(int value) override { current_ = value; }
    ValueStep nextStep() override {
        if (!wanted_) return ValueStep::Cancel;
        if (current_ < *wanted_) return ValueStep::Raise;
        if (current_ > *wanted_) return ValueStep::Lower;
        return ValueStep::Confirm;
    }
    void close() override {}

  private:
    const int* wanted_;
    int current_ = 0;
};

// What the file versions return when another writer holds the book longer than
// BOOK_LOCK_WAIT_MS: nothing was changed.
constexpr int BOOK_BUSY = -1;

// Puts `square` into the book as an answer after `count` board moves. Missing nodes of the
// path are appended with score 0 and symmetry 1; the move itself gets the score asked with
// editBookValue (from its old score when it is already there, from 0 otherwise; a cancelled
// dialog keeps that). New records go at the end of the file, and the new part of the path is
// hung into the book by one last write, so that the add happens whole or not at all. 1 on
// success, 0 when the book is damaged on the path, full or cannot be written (it then holds
// what it held, at most with unreachable records past its old end).
int addBookMove(BookStore& store, std::span<const int16_t> moves, int count, Square square,
                ValueDialog& dialog);
// The same on the file at `bookPath`, holding its BookLock; a missing file is created from the
// seed first. BOOK_BUSY when another writer keeps it locked.
int addBookMove(const std::filesystem::path& bookPath, std::span<const int16_t> moves, int count,
                Square square, ValueDialog& dialog);

// Unlinks the answer `square` after `count` board moves, with everything below it; the records
// stay in the file until the next compaction. Seed nodes are never unlinked. 0 when a node was
// unlinked, 1 otherwise (not in the book, a seed node, no file); the file version BOOK_BUSY
// when another writer keeps the book locked.
int deleteBookBranch(BookStore& store, std::span<const int16_t> moves, int count, Square square);
int deleteBookBranch(const std::filesystem::path& bookPath, std::span<const int16_t> moves,
                     int count, Square square);

}  // namespace kelpo
