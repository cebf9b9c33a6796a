// The advisory lock every writer of a book holds while it reads and rewrites the file (add,
// delete, compaction), so that two writers at once — two kelpo-cli runs, or one beside the
// program — never lose each other's changes. A second writer waits a little, then gives up.
#pragma once

#include <filesystem>

namespace kelpo {

constexpr int BOOK_LOCK_WAIT_MS = 3000;

class BookLock {
  public:
    enum class State { Held, Missing, Busy, Failed };

    // Locks the file at `book` as it is now: a file replaced while this one waited (by a
    // compaction) is locked afresh under the same name.
    explicit BookLock(const std::filesystem::path& book, int waitMs = BOOK_LOCK_WAIT_MS);
    ~BookLock();
    BookLock(const BookLock&) = delete;
    BookLock& operator=(const BookLock&) = delete;

    bool held() const { return state_ == State::Held; }
    State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Failed;
};

}  // namespace kelpo
