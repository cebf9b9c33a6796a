#include "book/book_edit.h"

#include <system_error>
#include <vector>

#include "board/symmetry.h"
#include "book/book_lock.h"

namespace kelpo {

namespace {

// The path of an add as it stands in the book: the nodes found, then where the first missing
// one would hang.
struct FoundPath {
    uint32_t node = 0;         // the last node found (0: the header, before the first move)
    BookNode nodeRecord;       // its record
    int found = 0;             // moves of the path found, the answer among them
    uint32_t lastIndex = 0;    // the record the first new node would be linked from
    BookNode last;             // its record
    bool lastIsParent = true;  // linked as its first child, or as its next sibling
};

// Looks for `m` among the children of `path.node`; false on damage.
bool findChild(BookStore& store, FoundPath& path, int m, bool& found) {
    found = false;
    path.lastIndex = path.node;
    path.last = path.nodeRecord;
    path.lastIsParent = true;
    uint32_t i = path.nodeRecord.firstChild;
    uint32_t steps = 0;
    while (i != 0) {
        BookNode n;
        if (++steps > store.recordCount() || !readBookNode(store, i, n)) return false;
        if (n.move == m) {
            path.node = i;
            path.nodeRecord = n;
            found = true;
            return true;
        }
        path.lastIndex = i;
        path.last = n;
        path.lastIsParent = false;
        i = n.nextSibling;
    }
    return true;
}

}  // namespace

int addBookMove(BookStore& store, std::span<const int16_t> moves, int count, Square square,
                ValueDialog& dialog) {
    if (count < 0 || std::size_t(count) > moves.size() || square < 0 || square > 63) return 0;
    FoundPath path;
    if (!readBookNode(store, 0, path.nodeRecord)) return 0;
    // The moves of the path in book orientation, the answer last. New nodes have symmetry 1:
    // from the first missing node on the orientation stays as it is.
    std::vector<int> wanted;
    int orientation = 1;
    bool missing = false;
    for (int k = 0; k <= count; ++k) {
        const int m = applySymmetry(orientation, k < count ? moves[k] : square);
        wanted.push_back(m);
        if (missing) continue;
        bool found;
        if (!findChild(store, path, m, found)) return 0;
        if (!found) {
            missing = true;
            continue;
        }
        ++path.found;
        orientation = composeSymmetry(orientation, path.nodeRecord.symmetry);
    }
    if (!missing) {
        // The answer is there: one record rewritten with its new score.
        const int score = editBookValue(dialog, path.nodeRecord.score, SCORE_LOWER, SCORE_UPPER);
        path.nodeRecord.score = int16_t(score);
        return writeBookNode(store, path.node, path.nodeRecord) ? 1 : 0;
    }
    const int score = editBookValue(dialog, 0, SCORE_LOWER, SCORE_UPPER);
    // The missing part of the path goes at the end of the file as a chain of its own, each node
    // the first child of the one before; nothing in the book points to it yet. Then the header's
    // next free record, and last the one write that hangs the chain into the book. A failure
    // before that last write leaves the book as it was (and records past its end that nothing
    // reaches, dropped by the next compaction).
    const uint32_t first = store.recordCount();
    const std::size_t fresh = wanted.size() - std::size_t(path.found);
    if (uint64_t(first) + fresh > BOOK_LINK_LIMIT) return 0;
    for (std::size_t j = 0; j < fresh; ++j) {
        BookNode n;
        n.move = int16_t(wanted[std::size_t(path.found) + j]);
        n.symmetry = 1;
        n.score = int16_t(j + 1 == fresh ? score : 0);
        n.firstChild = j + 1 < fresh ? first + uint32_t(j) + 1 : 0;
        if (!writeBookNode(store, first + uint32_t(j), n)) return 0;
    }
    BookNode header;
    if (path.lastIndex == 0) {
        header = path.last;
    } else if (!readBookNode(store, 0, header)) {
        return 0;
    }
    header.nextSibling = first + uint32_t(fresh);
    if (path.lastIndex != 0 && !writeBookNode(store, 0, header)) return 0;
    BookNode& link = path.lastIndex == 0 ? header : path.last;
    if (path.lastIsParent)
        link.firstChild = first;
    else
        link.nextSibling = first;
    if (!store.sync()) return 0;
    return writeBookNode(store, path.lastIndex, link) ? 1 : 0;
}

int addBookMove(const std::filesystem::path& bookPath, std::span<const int16_t> moves, int count,
                Square square, ValueDialog& dialog) {
    // Only a missing book is created: one that exists but does not open is the user's and
    // must not be replaced by the seed. Two writers may both find it missing; one creates it.
    std::error_code ec;
    if (!std::filesystem::exists(bookPath, ec) && !ec && !createBookFile(bookPath) &&
        !std::filesystem::exists(bookPath, ec))
        return 0;
    const BookLock lock(bookPath);
    if (!lock.held()) return lock.state() == BookLock::State::Busy ? BOOK_BUSY : 0;
    FileBookStore store(bookPath, FileBookStore::Mode::Update);
    if (!store.isOpen()) return 0;
    const int result = addBookMove(store, moves, count, square, dialog);
    // Every write was flushed and checked as it was made: the result stands as it is.
    store.close();
    return result;
}

int deleteBookBranch(BookStore& store, std::span<const int16_t> moves, int count, Square square) {
    const BookWalk walk = walkBookPath(store, moves, count);
    if (walk.index == 0) return 1;
    const int m = applySymmetry(walk.orientation, square);
    BookNode parent, child;
    if (!readBookNode(store, walk.parent, parent) || !readBookNode(store, walk.index, child))
        return 1;
    if (child.move == m) {
        if (walk.index <= SEED_NODE_COUNT) return 1;
        parent.firstChild = child.nextSibling;
        return writeBookNode(store, walk.parent, parent) ? 0 : 1;
    }
    uint32_t prevIndex = walk.index;
    BookNode prev = child;
    const uint32_t records = store.recordCount();
    uint32_t steps = 0;
    while (prev.nextSibling != 0) {
        const uint32_t i = prev.nextSibling;
        BookNode n;
        if (++steps > records || !readBookNode(store, i, n)) return 1;
        if (n.move == m && i > SEED_NODE_COUNT) {
            prev.nextSibling = n.nextSibling;
            return writeBookNode(store, prevIndex, prev) ? 0 : 1;
        }
        prevIndex = i;
        prev = n;
    }
    return 1;
}

int deleteBookBranch(const std::filesystem::path& bookPath, std::span<const int16_t> moves,
                     int count, Square square) {
    const BookLock lock(bookPath);
    if (!lock.held()) return lock.state() == BookLock::State::Busy ? BOOK_BUSY : 1;
    FileBookStore store(bookPath, FileBookStore::Mode::Update);
    if (!store.isOpen()) return 1;
    const int result = deleteBookBranch(store, moves, count, square);
    return store.close() ? result : 1;
}

}  // namespace kelpo
