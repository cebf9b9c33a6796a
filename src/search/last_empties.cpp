// The last seven plies on bare bitboards: list order, legality by trying the flips, the margin
// carried as a number and the last square counted, never played.
#include <bit>

#include "board/bitboard.h"
#include "search/endgame_search.h"

namespace kelpo {

namespace {

struct Solver {
    uint8_t squares[7];  // the position's list order
    uint64_t nodes = 0;

    // The margin for c once the board is full but for t, c having just moved (o to play t).
    static int lastSquareAfterOwn(Bits c, Bits o, int t, int m) {
        if (int g = lastFlipCount(t, o)) return m - (2 * g + 1);
        if (int g = lastFlipCount(t, c)) return m + (2 * g + 1);
        return m;
    }
    // The same after o's move in the pass case (c to play t first).
    static int lastSquareAfterOpp(Bits c, Bits o, int t, int m) {
        if (int g = lastFlipCount(t, c)) return m + (2 * g + 1);
        if (int g = lastFlipCount(t, o)) return m - (2 * g + 1);
        return m;
    }

    // k squares of the list are still empty; own is the side to move, d its margin.
    template <int K>
    int solve(Bits own, Bits opp, int d, int alpha, int beta) {
        const Bits empty = ~(own | opp);
        int other = -1;  // the last square, for the two-square level
        if constexpr (K == 2) {
            for (int i = 6; i >= 0; --i)
                if ((empty >> squares[i]) & 1) {
                    other = squares[i];
                    break;
                }
        }
        bool moved = false;
        for (int i = 0; i < 7; ++i) {
            const int s = squares[i];
            if (!((empty >> s) & 1)) continue;
            const Bits f = flipsFor(s, own, opp);
            if (!f) continue;
            moved = true;
            ++nodes;
            const Bits nOwn = own | f | squareBit(s), nOpp = opp & ~f;
            const int m = d + 2 * std::popcount(f) + 1;
            int v;
            if constexpr (K == 2) {
                const int t = s == other ? firstEmptyOther(empty, s) : other;
                v = lastSquareAfterOwn(nOwn, nOpp, t, m);
            } else {
                v = -solve<K - 1>(nOpp, nOwn, -m, -beta, -alpha);
            }
            if (v > alpha) {
                alpha = v;
                if (alpha >= beta) return alpha;
            }
        }
        if (moved) return alpha;
        for (int i = 0; i < 7; ++i) {
            const int s = squares[i];
            if (!((empty >> s) & 1)) continue;
            const Bits f = flipsFor(s, opp, own);
            if (!f) continue;
            moved = true;
            ++nodes;
            const Bits nOpp = opp | f | squareBit(s), nOwn = own & ~f;
            const int m = d - (2 * std::popcount(f) + 1);
            int v;
            if constexpr (K == 2) {
                const int t = s == other ? firstEmptyOther(empty, s) : other;
                v = lastSquareAfterOpp(nOwn, nOpp, t, m);
            } else {
                v = solve<K - 1>(nOwn, nOpp, m, alpha, beta);
            }
            if (v < beta) {
                beta = v;
                if (v <= alpha) return v;
            }
        }
        if (moved) return beta;
        return d;
    }

    static int firstEmptyOther(Bits empty, int s) {
        return std::countr_zero(empty & ~squareBit(s));
    }
};

}  // namespace

int16_t solveLastEmpties(SearchContext& ctx, const Position& position, Position*, int alpha,
                         int beta) {
    Solver solver;
    for (int i = 0; i < 7; ++i) solver.squares[i] = position.empties[i] & SQUARE_MASK;
    const int side = position.sideToMove;
    const Bits own = colourBits(position.rows, side);
    const Bits opp = colourBits(position.rows, side ^ 3);
    const int d = discsOf(position, side) - discsOf(position, side ^ 3);
    const int v = solver.solve<7>(own, opp, d, alpha, beta);
    ctx.nodes += solver.nodes;
    return int16_t(v);
}

}  // namespace kelpo
