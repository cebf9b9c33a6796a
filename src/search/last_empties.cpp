// The last seven plies on bare bitboards: list order, legality by trying the flips, the margin
// carried as a number and the last square counted, never played.
#include <bit>
#include <utility>

#include "board/bitboard.h"
#include "board/square_flips.h"
#include "search/endgame_search.h"

namespace kelpo {

namespace {

// Squares without a neighbouring opponent disc are passed over before the flips are worked out.
inline Bits solverFlips(int s, Bits own, Bits opp) {
    if (!(detail::NEIGHBOURS[s] & opp)) return 0;
    return detail::solverFlips(s, own, opp);
}

struct Solver {
    uint64_t nodes = 0;

    // The margin for c once the board is full but for t, c having just moved (o to play t).
    static int lastSquareAfterOwn(Bits o, int t, int m) {
        const unsigned g = detail::lastCounts(t, o);
        const int go = int(g & 0xFF), gc = int(g >> 8);
        const int v = gc ? m + (2 * gc + 1) : m;
        return go ? m - (2 * go + 1) : v;
    }
    // The same after o's move in the pass case (c to play t first).
    static int lastSquareAfterOpp(Bits c, int t, int m) {
        const unsigned g = detail::lastCounts(t, c);
        const int gc = int(g & 0xFF), go = int(g >> 8);
        const int v = go ? m - (2 * go + 1) : m;
        return gc ? m + (2 * gc + 1) : v;
    }
    // The two-square level: the first square s, then t counted without being played.
    [[gnu::noinline]] int solve2(Bits own, Bits opp, int d, int alpha, int beta, uint64_t list) {
        return solve2Inline(own, opp, d, alpha, beta, list);
    }
    [[gnu::always_inline]] int solve2Inline(Bits own, Bits opp, int d, int alpha, int beta,
                                            uint64_t list) {
        const int sq[2] = {int(list & 0xFF), int((list >> 8) & 0xFF)};
        // Both squares' flips at once: they do not depend on each other.
        const Bits flips[2] = {detail::solverFlips(sq[0], own, opp),
                               detail::solverFlips(sq[1], own, opp)};
        bool moved = false;
        for (int i = 0; i < 2; ++i) {
            const int t = sq[1 - i];
            const Bits f = flips[i];
            if (!f) continue;
            moved = true;
            ++nodes;
            const int v = lastSquareAfterOwn(opp & ~f, t, d + 2 * std::popcount(f) + 1);
            if (v > alpha) {
                alpha = v;
                if (alpha >= beta) return alpha;
            }
        }
        if (moved) return alpha;
        for (int i = 0; i < 2; ++i) {
            const int s = sq[i], t = sq[1 - i];
            const Bits f = solverFlips(s, opp, own);
            if (!f) continue;
            moved = true;
            ++nodes;
            const int v = lastSquareAfterOpp(own & ~f, t, d - (2 * std::popcount(f) + 1));
            if (v < beta) {
                beta = v;
                if (v <= alpha) return v;
            }
        }
        if (moved) return beta;
        return d;
    }

    // list: the K empty squares in the position's list order, one byte each from the lowest;
    // own is the side to move, d its margin. The loops over the list are unrolled, so that each
    // entry is taken out of the list by constant masks.
    template <int K>
    int solve(Bits own, Bits opp, int d, int alpha, int beta, uint64_t list) {
        if constexpr (K == 2) {
            return solve2(own, opp, d, alpha, beta, list);
        } else {
            return solveListed<K>(own, opp, d, alpha, beta, list, std::make_index_sequence<K>{});
        }
    }

    // The child after the side to move plays entry I; true when it cuts.
    template <int K, int I>
    [[gnu::always_inline]] bool ownMove(Bits own, Bits opp, int d, int& alpha, int beta,
                                        uint64_t list, bool& moved) {
        const int s = square(list, I);
        const Bits f = solverFlips(s, own, opp);
        if (!f) return false;
        moved = true;
        ++nodes;
        const Bits nOwn = opp & ~f, nOpp = own | f | squareBit(s);
        const int nd = -(d + 2 * std::popcount(f) + 1);
        const uint64_t rest = without<I>(list);
        int v;
        if constexpr (K == 3)
            v = -solve2Inline(nOwn, nOpp, nd, -beta, -alpha, rest);
        else
            v = -solve<K - 1>(nOwn, nOpp, nd, -beta, -alpha, rest);
        if (v > alpha) {
            alpha = v;
            return alpha >= beta;
        }
        return false;
    }
    // The child after the opponent plays entry I, the side to move having passed; true when it
    // cuts, with the value in beta.
    template <int K, int I>
    [[gnu::always_inline]] bool oppMove(Bits own, Bits opp, int d, int alpha, int& beta,
                                        uint64_t list, bool& moved) {
        const int s = square(list, I);
        const Bits f = solverFlips(s, opp, own);
        if (!f) return false;
        moved = true;
        ++nodes;
        const int v = solve<K - 1>(own & ~f, opp | f | squareBit(s), d - (2 * std::popcount(f) + 1),
                                   alpha, beta, without<I>(list));
        if (v < beta) {
            beta = v;
            return v <= alpha;
        }
        return false;
    }

    template <int K, std::size_t... I>
    int solveListed(Bits own, Bits opp, int d, int alpha, int beta, uint64_t list,
                    std::index_sequence<I...>) {
        bool moved = false;
        if ((ownMove<K, int(I)>(own, opp, d, alpha, beta, list, moved) || ...)) return alpha;
        if (moved) return alpha;
        if ((oppMove<K, int(I)>(own, opp, d, alpha, beta, list, moved) || ...)) return beta;
        if (moved) return beta;
        return d;
    }

    static int square(uint64_t list, int i) { return int((list >> (8 * i)) & 0xFF); }
    // The list without entry i, the later entries moved down by one.
    template <int I>
    static uint64_t without(uint64_t list) {
        constexpr uint64_t below = (uint64_t{1} << (8 * I)) - 1;
        return (list & below) | ((list >> 8) & ~below);
    }
};

}  // namespace

int16_t solveLastEmpties(SearchContext& ctx, const Position& position, Position*, int alpha,
                         int beta) {
    Solver solver;
    uint64_t list = 0;
    for (int i = 0; i < 7; ++i) list |= uint64_t(position.empties[i] & SQUARE_MASK) << (8 * i);
    const int side = position.sideToMove;
    const Bits own = colourBits(position.rows, side);
    const Bits opp = colourBits(position.rows, opponent(side));
    const int d = discsOf(position, side) - discsOf(position, opponent(side));
    const int v = solver.solve<7>(own, opp, d, alpha, beta, list);
    ctx.nodes += solver.nodes;
    return int16_t(v);
}

}  // namespace kelpo
