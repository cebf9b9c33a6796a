#include "book/book_compaction.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "base/safe_file.h"
#include "book/book_lock.h"

namespace kelpo {

namespace {

enum class Link { FirstChild, NextSibling };

struct Frame {
    uint32_t old;    // the old node being copied
    uint32_t copy;   // its record in the new book
    uint32_t child;  // old links still to follow
    uint32_t sibling;
    int stage;  // 0: children next, 1: siblings next, 2: done
};

class Copier {
  public:
    Copier(BookStore& old, MemoryBookStore& fresh, const CompactionProgress& progress)
        : old_(old), fresh_(fresh), progress_(progress), state_(old.recordCount(), 0) {}

    // The copy as a loop over an explicit stack of frames: a deep or long tree costs heap,
    // not the call stack.
    CompactionResult run(uint32_t root) {
        BookNode header;
        if (!readBookNode(fresh_, 0, header)) return CompactionResult::DamagedBook;
        counter_ = nextFreeOf(header);
        if (!enter(root, 0, Link::FirstChild)) return failure_;
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            if (f.stage == 0) {
                f.stage = 1;
                if (f.child != 0 && !enter(f.child, f.copy, Link::FirstChild)) return failure_;
            } else if (f.stage == 1) {
                f.stage = 2;
                if (f.sibling != 0 && !enter(f.sibling, f.copy, Link::NextSibling)) return failure_;
            } else {
                state_[f.old] = COPIED;
                stack_.pop_back();
                tick();
            }
        }
        if (!readBookNode(fresh_, 0, header)) return CompactionResult::DamagedBook;
        header.nextSibling = counter_;
        writeBookNode(fresh_, 0, header);
        return CompactionResult::Done;
    }

  private:
    static constexpr uint8_t IN_PROGRESS = 1, COPIED = 2;

    void tick() {
        if (progress_) progress_();
    }

    // Places old node a under new node b (as its first child or next sibling) and pushes its
    // frame; a node already copied is skipped. False on damage.
    bool enter(uint32_t a, uint32_t b, Link link) {
        if (a >= state_.size()) return fail(CompactionResult::DamagedBook);
        if (state_[a] == COPIED) {
            tick();
            return true;
        }
        if (state_[a] == IN_PROGRESS) return fail(CompactionResult::DamagedBook);
        BookNode node, parent;
        if (!readBookNode(old_, a, node) || !readBookNode(fresh_, b, parent))
            return fail(CompactionResult::DamagedBook);
        uint32_t& slot = link == Link::FirstChild ? parent.firstChild : parent.nextSibling;
        uint32_t c = slot;
        BookNode copy;
        if (c != 0) {
            // The seed already has this record: lay the old node over it, keeping its links.
            if (!readBookNode(fresh_, c, copy)) return fail(CompactionResult::DamagedBook);
        } else {
            if (counter_ >= BOOK_LINK_LIMIT) return fail(CompactionResult::TooLarge);
            c = counter_++;
            slot = c;
            writeBookNode(fresh_, b, parent);
        }
        copy.move = node.move;
        copy.symmetry = node.symmetry;
        copy.score = node.score;
        writeBookNode(fresh_, c, copy);
        state_[a] = IN_PROGRESS;
        stack_.push_back({a, c, node.firstChild, node.nextSibling, 0});
        return true;
    }

    bool fail(CompactionResult why) {
        failure_ = why;
        return false;
    }

    BookStore& old_;
    MemoryBookStore& fresh_;
    const CompactionProgress& progress_;
    std::vector<uint8_t> state_;  // per old record; the old file itself is never marked
    std::vector<Frame> stack_;
    uint32_t counter_ = 0;
    CompactionResult failure_ = CompactionResult::DamagedBook;
};

}  // namespace

CompactionResult compactBook(BookStore& old, MemoryBookStore& fresh,
                             const CompactionProgress& progress) {
    fresh = MemoryBookStore();
    writeSeed(fresh);
    BookNode header;
    if (!readBookNode(old, 0, header)) return CompactionResult::DamagedBook;
    Copier copier(old, fresh, progress);
    return rootOf(header) == 0 ? CompactionResult::Done : copier.run(rootOf(header));
}

int compactBook(const std::filesystem::path& bookPath, const CompactionProgress& progress) {
    // Held until the new book has taken the old one's place: a writer waiting meanwhile then
    // finds the new file under the name and locks that.
    const BookLock lock(bookPath);
    if (lock.state() == BookLock::State::Busy) return EBUSY;
    if (!lock.held()) return -1;
    MemoryBookStore fresh;
    {
        FileBookStore old(bookPath, FileBookStore::Mode::Read);
        if (!old.isOpen()) return -1;
        if (compactBook(old, fresh, progress) != CompactionResult::Done) return -1;
    }
    const WriteResult written = replaceFile(bookPath, fresh.bytes());
    if (written) return 0;
    switch (written.error) {
        case WriteError::ReadOnly:
            return EACCES;
        case WriteError::NotRegularFile:
            return written.systemError ? written.systemError : EISDIR;
        default:
            return written.systemError ? written.systemError : EIO;
    }
}

}  // namespace kelpo
