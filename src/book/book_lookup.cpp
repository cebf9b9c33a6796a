/*
 * Turns the chain a path walk ends at into answers on board squares, then chooses one that is
 * legal in the current position and scores at least the cut. The choice is either the highest
 * score or one picked by a tick count.
 */
#include "book/book_lookup.h"

#include <unordered_set>

#include "board/symmetry.h"

namespace kelpo {

// Damage further along the chain ends the list early; the answers read before it are still
// returned.
std::vector<BookAnswer> bookAnswers(BookStore& store, std::span<const int16_t> moves, int count) {
    std::vector<BookAnswer> answers;
    const BookWalk walk = walkBookPath(store, moves, count);
    std::unordered_set<uint32_t> seen;  // a chain that loops is read once round
    for (uint32_t i = walk.index; i != 0 && seen.insert(i).second;) {
        BookNode n;
        if (!readBookNode(store, i, n)) break;
        answers.push_back({applySymmetry(walk.orientation, n.move), n.score, i});
        i = n.nextSibling;
    }
    return answers;
}

namespace {

bool isLegalIn(const Position& p, Square s) {
    // Reads at most 60 entries, whatever emptyCount says.
    const int n = p.emptyCount <= 60 ? p.emptyCount : 60;
    for (int i = 0; i < n; ++i)
        if ((p.empties[i] & SQUARE_MASK) == s) return (p.empties[i] & LEGAL_FLAG) != 0;
    return false;
}

}  // namespace

Square lookupBookMove(BookStore& store, std::span<const Position> positions,
                      std::span<const int16_t> moves, int count, int side, BookView* display,
                      int cut, bool random, const BookTicks& ticks) {
    // positions[count] is the position after count moves, so two moves need three positions.
    if (count < 0 || std::size_t(count) >= positions.size() || std::size_t(count) > moves.size())
        return -1;
    const Position& current = positions[count];
    struct Candidate {
        Square square;
        int score;
    };
    Candidate candidates[MAX_BOOK_CANDIDATES];
    int n = 0;
    for (const BookAnswer& a : bookAnswers(store, moves, count)) {
        if (!isLegalIn(current, a.square)) continue;
        // Legal answers are drawn even when they score below the cut and cannot be chosen.
        if (display) {
            display->drawBookScore(a.square, side, a.score);
            display->setCell(a.square, REPAINT_CELL);
        }
        // A legal position has fewer legal moves than this; only a damaged chain has more.
        if (a.score >= cut && n < MAX_BOOK_CANDIDATES) candidates[n++] = {a.square, a.score};
    }
    if (n == 0) return -1;
    if (n == 1) return candidates[0].square;
    if (random) {
        // A tick count of 7 with 3 candidates picks index 1; without a tick source the first
        // candidate is taken.
        const uint32_t t = ticks ? uint32_t(ticks()) : 0;
        return candidates[t % uint32_t(n)].square;
    }
    // The strict comparison keeps the earliest of equal scores: 4, 9, 9 picks index 1.
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (candidates[i].score > candidates[best].score) best = i;
    return candidates[best].square;
}

Square lookupBookMove(const std::filesystem::path& bookPath, std::span<const Position> positions,
                      std::span<const int16_t> moves, int count, int side, BookView* display,
                      int cut, bool random, const BookTicks& ticks) {
    FileBookStore store(bookPath, FileBookStore::Mode::Read);
    // A book that cannot be opened gives the same -1 as a position without a book move.
    if (!store.isOpen()) return -1;
    return lookupBookMove(store, positions, moves, count, side, display, cut, random, ticks);
}

}  // namespace kelpo
