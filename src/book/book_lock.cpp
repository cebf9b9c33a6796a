/*
 * Takes an exclusive flock on the book file and holds it through an open descriptor until the
 * object is destroyed. The constructor polls every 10 ms until the deadline, and its outcome is
 * left in state_.
 */
#include "book/book_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kelpo {

BookLock::BookLock(const std::filesystem::path& book, int waitMs) {
    // The deadline is checked only after a failed try, so a wait of 0 still makes one attempt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
        // keep the lock alive after this object closes its own.
        const int fd = ::open(book.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            state_ = errno == ENOENT ? State::Missing : State::Failed;
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The name may have been given to a new file (a compaction) while we waited.
            struct stat held {
            }, now{};
            if (::fstat(fd, &held) == 0 && ::stat(book.c_str(), &now) == 0 &&
                held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
                fd_ = fd;
                state_ = State::Held;
                return;
            }
            ::close(fd);
            if (std::chrono::steady_clock::now() >= deadline) {
                state_ = State::Busy;
                return;
            }
            continue;
        }
        // Saved first, because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e != EWOULDBLOCK && e != EINTR) {
            state_ = State::Failed;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

BookLock::~BookLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

}  // namespace kelpo
