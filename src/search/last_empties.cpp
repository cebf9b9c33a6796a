// The last seven plies on bare bitboards: list order, legality by trying the flips, the margin
// carried as a number and the last square counted, never played.
#include <bit>

#include "board/bitboard.h"
#include "board/square_flips.h"
#include "search/endgame_search.h"

namespace kelpo {

namespace {

using detail::lastCount;
using detail::solverFlips;

struct Solver {
    uint64_t nodes = 0;

    // The margin for c once the board is full but for t, c having just moved (o to play t).
    static int lastSquareAfterOwn(Bits c, Bits o, int t, int m) {
        if (int g = lastCount(t, o)) return m - (2 * g + 1);
        if (int g = lastCount(t, c)) return m + (2 * g + 1);
        return m;
    }
    // The same after o's move in the pass case (c to play t first).
    static int lastSquareAfterOpp(Bits c, Bits o, int t, int m) {
        if (int g = lastCount(t, c)) return m + (2 * g + 1);
        if (int g = lastCount(t, o)) return m - (2 * g + 1);
        return m;
    }

    // The two-square level: the first square s, then t counted without being played.
    int solve2(Bits own, Bits opp, int d, int alpha, int beta, const uint8_t* list) {
        bool moved = false;
        for (int i = 0; i < 2; ++i) {
            const int s = list[i], t = list[1 - i];
            const Bits f = solverFlips(s, own, opp);
            if (!f) continue;
            moved = true;
            ++nodes;
            const int v = lastSquareAfterOwn(own | f | squareBit(s), opp & ~f, t,
                                             d + 2 * std::popcount(f) + 1);
            if (v > alpha) {
                alpha = v;
                if (alpha >= beta) return alpha;
            }
        }
        if (moved) return alpha;
        for (int i = 0; i < 2; ++i) {
            const int s = list[i], t = list[1 - i];
            const Bits f = solverFlips(s, opp, own);
            if (!f) continue;
            moved = true;
            ++nodes;
            const int v = lastSquareAfterOpp(own & ~f, opp | f | squareBit(s), t,
                                             d - (2 * std::popcount(f) + 1));
            if (v < beta) {
                beta = v;
                if (v <= alpha) return v;
            }
        }
        if (moved) return beta;
        return d;
    }

    // list: the K empty squares in the position's list order; own is the side to move, d its
    // margin.
    template <int K>
    int solve(Bits own, Bits opp, int d, int alpha, int beta, const uint8_t* list) {
        if constexpr (K == 2) {
            return solve2(own, opp, d, alpha, beta, list);
        } else {
            uint8_t rest[K - 1];
            bool moved = false;
            for (int i = 0; i < K; ++i) {
                const int s = list[i];
                const Bits f = solverFlips(s, own, opp);
                if (!f) continue;
                moved = true;
                ++nodes;
                without<K>(list, i, rest);
                const int v = -solve<K - 1>(opp & ~f, own | f | squareBit(s),
                                            -(d + 2 * std::popcount(f) + 1), -beta, -alpha, rest);
                if (v > alpha) {
                    alpha = v;
                    if (alpha >= beta) return alpha;
                }
            }
            if (moved) return alpha;
            for (int i = 0; i < K; ++i) {
                const int s = list[i];
                const Bits f = solverFlips(s, opp, own);
                if (!f) continue;
                moved = true;
                ++nodes;
                without<K>(list, i, rest);
                const int v = solve<K - 1>(own & ~f, opp | f | squareBit(s),
                                           d - (2 * std::popcount(f) + 1), alpha, beta, rest);
                if (v < beta) {
                    beta = v;
                    if (v <= alpha) return v;
                }
            }
            if (moved) return beta;
            return d;
        }
    }

    template <int K>
    static void without(const uint8_t* list, int i, uint8_t* rest) {
        for (int j = 0, k = 0; j < K; ++j)
            if (j != i) rest[k++] = list[j];
    }
};

}  // namespace

int16_t solveLastEmpties(SearchContext& ctx, const Position& position, Position*, int alpha,
                         int beta) {
    Solver solver;
    uint8_t list[7];
    for (int i = 0; i < 7; ++i) list[i] = position.empties[i] & SQUARE_MASK;
    const int side = position.sideToMove;
    const Bits own = colourBits(position.rows, side);
    const Bits opp = colourBits(position.rows, opponent(side));
    const int d = discsOf(position, side) - discsOf(position, opponent(side));
    const int v = solver.solve<7>(own, opp, d, alpha, beta, list);
    ctx.nodes += solver.nodes;
    return int16_t(v);
}

}  // namespace kelpo
