#include "book/book_edit.h"

#include <system_error>

#include "board/symmetry.h"

namespace kelpo {

namespace {

// One step of the add: finds `m` among the children of the buffered node or appends it.
class PathBuilder {
  public:
    explicit PathBuilder(BookStore& store) : store_(store) {}

    bool start() {
        if (!readBookNode(store_, 0, node_)) return false;
        index_ = 0;
        // The end of the file is where records are free, whatever a damaged header says.
        nextFree_ = store_.recordCount();
        return true;
    }

    // Moves the buffer to the child with move m; false when there is none (the buffer then
    // stays on the parent and `found` is false), or on damage.
    bool find(int m, bool& found) {
        found = false;
        lastIndex_ = index_;
        last_ = node_;
        lastIsParent_ = true;
        uint32_t i = node_.firstChild;
        uint32_t steps = 0;
        while (i != 0) {
            BookNode n;
            if (++steps > store_.recordCount() || !readBookNode(store_, i, n)) return false;
            if (n.move == m) {
                index_ = i;
                node_ = n;
                found = true;
                return true;
            }
            lastIndex_ = i;
            last_ = n;
            lastIsParent_ = false;
            i = n.nextSibling;
        }
        return true;
    }

    // Appends m after the chain `find` just searched; the new node goes to disk before the
    // link to it, so that a failure in between leaves no link to nowhere.
    bool append(int m, int score) {
        if (nextFree_ >= BOOK_LINK_LIMIT) return false;
        BookNode fresh;
        fresh.move = int16_t(m);
        fresh.symmetry = 1;
        fresh.score = int16_t(score);
        if (!writeBookNode(store_, nextFree_, fresh)) return false;
        if (lastIsParent_)
            last_.firstChild = nextFree_;
        else
            last_.nextSibling = nextFree_;
        if (!writeBookNode(store_, lastIndex_, last_)) return false;
        index_ = nextFree_++;
        node_ = fresh;
        return true;
    }

    bool rescore(int score) {
        node_.score = int16_t(score);
        return writeBookNode(store_, index_, node_);
    }

    bool finish() {
        BookNode header;
        if (!readBookNode(store_, 0, header)) return false;
        header.nextSibling = nextFree_;
        return writeBookNode(store_, 0, header);
    }

    const BookNode& node() const { return node_; }

  private:
    BookStore& store_;
    BookNode node_;
    uint32_t index_ = 0;
    uint32_t nextFree_ = 0;
    BookNode last_;
    uint32_t lastIndex_ = 0;
    bool lastIsParent_ = true;
};

}  // namespace

int addBookMove(BookStore& store, std::span<const int16_t> moves, int count, Square square,
                ValueDialog& dialog) {
    if (count < 0 || std::size_t(count) > moves.size() || square < 0 || square > 63) return 0;
    PathBuilder path(store);
    if (!path.start()) return 0;
    int orientation = 1;
    for (int k = 0; k < count; ++k) {
        bool found;
        const int m = applySymmetry(orientation, moves[k]);
        if (!path.find(m, found)) return 0;
        if (!found && !path.append(m, 0)) return 0;
        orientation = composeSymmetry(orientation, path.node().symmetry);
    }
    bool found;
    const int m = applySymmetry(orientation, square);
    if (!path.find(m, found)) return 0;
    if (found) {
        const int score =
            editBookValue(dialog, path.node().score, SCORE_LOWER, SCORE_UPPER, SCORE_BUTTONS);
        if (!path.rescore(score)) return 0;
    } else {
        const int score = editBookValue(dialog, 0, SCORE_LOWER, SCORE_UPPER, SCORE_BUTTONS);
        if (!path.append(m, score)) return 0;
    }
    return path.finish() ? 1 : 0;
}

int addBookMove(const std::filesystem::path& bookPath, std::span<const int16_t> moves, int count,
                Square square, ValueDialog& dialog) {
    // Only a missing book is created: one that exists but does not open is the user's and
    // must not be replaced by the seed.
    std::error_code ec;
    if (!std::filesystem::exists(bookPath, ec) && !ec && !createBookFile(bookPath)) return 0;
    FileBookStore store(bookPath, FileBookStore::Mode::Update);
    if (!store.isOpen()) return 0;
    const int result = addBookMove(store, moves, count, square, dialog);
    return store.close() ? result : 0;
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
    FileBookStore store(bookPath, FileBookStore::Mode::Update);
    if (!store.isOpen()) return 1;
    const int result = deleteBookBranch(store, moves, count, square);
    return store.close() ? result : 1;
}

}  // namespace kelpo
