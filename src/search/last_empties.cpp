// The last plies (seven, or fewer for the solver) on bare bitboards: list order, legality by
// trying the flips, the margin taken from the disc counts where the game ends and the last square
// counted, never played.
#include <bit>
#include <utility>

#include "board/bitboard.h"
#include "board/list_bits.h"
#include "board/square_flips.h"
#include "search/endgame_search.h"

namespace kelpo {

namespace {

// Whether the side with `own` can play s, with its flips in f when it can. Squares without a
// neighbouring opponent disc are passed over before the flips are worked out.
[[gnu::always_inline]] inline bool flipsIfLegal(int s, Bits own, Bits opp, Bits& f) {
    if (!(detail::NEIGHBOURS[s] & opp)) return false;
#if defined(__AVX2__)
    // Tested before the lanes are folded into one word.
    const __m256i lanes = detail::vectorFlipLanes(s, own, opp);
    if (_mm256_testz_si256(lanes, lanes)) return false;
    f = detail::foldLanes(lanes);
#else
    f = detail::solverFlips(s, own, opp);
    if (!f) return false;
#endif
    return true;
}

// A board word in every lane of a vector, as the flips take it: the boards are handed down in
// both forms, so that a child's flips need not wait for its words to be spread again.
#if defined(__AVX2__)
using Lanes = __m256i;
[[gnu::always_inline]] inline Lanes lanesOf(Bits b) {
    return _mm256_set1_epi64x(int64_t(b));
}
[[gnu::always_inline]] inline Bits flipsOn(int s, Lanes ownV, Lanes oppV) {
    return detail::foldLanes(detail::vectorFlipLanes(s, ownV, oppV));
}
// Whether own can play s, without the neighbour test (callers make it where it pays); when it
// can, the four boards become the child's, whose side to move is the opponent.
[[gnu::always_inline]] inline bool playIfLegal(int s, Bits& own, Bits& opp, Lanes& ownV,
                                               Lanes& oppV) {
    const __m256i lanes = detail::vectorFlipLanes(s, ownV, oppV);
    if (_mm256_testz_si256(lanes, lanes)) return false;
    // The flips spread to every lane, so that the child's boards stay in the vector unit.
    const __m256i fv = detail::spreadLanes(lanes);
    const Bits f = Bits(_mm_cvtsi128_si64(_mm256_castsi256_si128(fv)));
    const Lanes nOppV =
        _mm256_or_si256(_mm256_or_si256(ownV, fv), _mm256_set1_epi64x(int64_t(squareBit(s))));
    ownV = _mm256_andnot_si256(fv, oppV);
    oppV = nOppV;
    const Bits nOpp = own | f | squareBit(s);
    own = opp & ~f;
    opp = nOpp;
    return true;
}
#else
using Lanes = Bits;
inline Lanes lanesOf(Bits b) {
    return b;
}
inline Bits flipsOn(int s, Lanes own, Lanes opp) {
    return detail::solverFlips(s, own, opp);
}
inline bool playIfLegal(int s, Bits& own, Bits& opp, Lanes& ownV, Lanes& oppV) {
    const Bits f = detail::solverFlips(s, own, opp);
    if (!f) return false;
    const Bits nOpp = own | f | squareBit(s);
    own = opp & ~f;
    opp = nOpp;
    ownV = own;
    oppV = opp;
    return true;
}
#endif

// The solver's node count, per thread so that the recursion passes one argument less.
thread_local uint64_t solverNodes = 0;

// A margin m on the board filled but for t, once t is played. g: the counts on t of the side
// that plays it first (low byte) and of the other side (high byte), who plays it only when the
// first cannot; sign: +1 when m is the first side's margin, -1 when it is the other's. Without a
// branch: which side plays t depends on the position alone and is not predictable.
inline int lastSquare(unsigned g, int m, int sign) {
    const int gFirst = int(g & 0xFF), gOther = int(g >> 8);
    const int other = m - sign * (2 * gOther + (gOther != 0));
    const int byFirst = m + sign * (2 * gFirst + 1);
    const int pick = -int(gFirst != 0);
    return (byFirst & pick) | (other & ~pick);
}
// After the mover's move: o, the opponent, plays t first; the mover holds the other 63 squares
// but t, so its margin is 63 - 2 |o|.
inline int lastSquareAfterOwn(Bits o, int t) {
    return lastSquare(detail::lastCounts(t, o), 63 - 2 * std::popcount(o), -1);
}
// After the opponent's move in the pass case: c, the side whose margin is wanted, plays t first.
inline int lastSquareAfterOpp(Bits c, int t) {
    return lastSquare(detail::lastCounts(t, c), 2 * std::popcount(c) - 63, 1);
}

// The two-square level: the first square s, then t counted without being played. ownV and oppV:
// own and opp in every lane.
[[gnu::always_inline]] inline int solve2Inline(Bits own, Bits opp, Lanes ownV, Lanes oppV,
                                               int alpha, int beta, uint64_t list) {
    const int sq[2] = {int(list & 0xFF), int((list >> 8) & 0xFF)};
    // Both squares' flips at once: they do not depend on each other.
    const Bits flips[2] = {flipsOn(sq[0], ownV, oppV), flipsOn(sq[1], ownV, oppV)};
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        const int t = sq[1 - i];
        const Bits f = flips[i];
        if (!f) continue;
        moved = true;
        ++solverNodes;
        const int v = lastSquareAfterOwn(opp & ~f, t);
        if (v > alpha) {
            alpha = v;
            if (alpha >= beta) return alpha;
        }
    }
    if (moved) return alpha;
    for (int i = 0; i < 2; ++i) {
        const int s = sq[i], t = sq[1 - i];
        Bits f;
        if (!flipsIfLegal(s, opp, own, f)) continue;
        moved = true;
        ++solverNodes;
        const int v = lastSquareAfterOpp(own & ~f, t);
        if (v < beta) {
            beta = v;
            if (v <= alpha) return v;
        }
    }
    if (moved) return beta;
    return std::popcount(own) - std::popcount(opp);
}

inline int square(uint64_t list, int i) {
    return int((list >> (8 * i)) & 0xFF);
}

template <int K>
int solve(Bits own, Bits opp, Lanes ownV, Lanes oppV, int alpha, int beta, uint64_t list);

// The child after the side to move plays entry I; true when it cuts.
template <int K, int I>
[[gnu::always_inline]] inline bool ownMove(Bits own, Bits opp, Lanes ownV, Lanes oppV, int& alpha,
                                           int beta, uint64_t list, bool& moved) {
    const int s = square(list, I);
    // Left out at three squares, where nearly every square passes the neighbour test.
    if (K > 3 && !(detail::NEIGHBOURS[s] & opp)) return false;
    if (!playIfLegal(s, own, opp, ownV, oppV)) return false;
    moved = true;
    ++solverNodes;
    const uint64_t rest = withoutEntry(list, I);
    int v;
    if constexpr (K == 3)
        v = -solve2Inline(own, opp, ownV, oppV, -beta, -alpha, rest);
    else
        v = -solve<K - 1>(own, opp, ownV, oppV, -beta, -alpha, rest);
    if (v > alpha) {
        alpha = v;
        return alpha >= beta;
    }
    return false;
}
// The child after the opponent plays entry I, the side to move having passed; true when it
// cuts, with the value in beta.
template <int K, int I>
[[gnu::always_inline]] inline bool oppMove(Bits own, Bits opp, int alpha, int& beta, uint64_t list,
                                           bool& moved) {
    const int s = square(list, I);
    Bits f;
    if (!flipsIfLegal(s, opp, own, f)) return false;
    moved = true;
    ++solverNodes;
    const Bits nOwn = own & ~f, nOpp = opp | f | squareBit(s);
    const uint64_t rest = withoutEntry(list, I);
    int v;
    // Two squares left: the two-square level inlined, as after the side to move's own moves.
    if constexpr (K == 3)
        v = solve2Inline(nOwn, nOpp, lanesOf(nOwn), lanesOf(nOpp), alpha, beta, rest);
    else
        v = solve<K - 1>(nOwn, nOpp, lanesOf(nOwn), lanesOf(nOpp), alpha, beta, rest);
    if (v < beta) {
        beta = v;
        return v <= alpha;
    }
    return false;
}

// The side to move passes: the opponent's moves, or the final margin. Kept out of line so that
// the rare case takes no registers from the common one.
template <int K, std::size_t... I>
[[gnu::noinline]] int solvePassed(Bits own, Bits opp, int alpha, int beta, uint64_t list,
                                  std::index_sequence<I...>) {
    bool moved = false;
    if ((oppMove<K, int(I)>(own, opp, alpha, beta, list, moved) || ...)) return beta;
    if (moved) return beta;
    return std::popcount(own) - std::popcount(opp);
}

// The loops over the list unrolled, so that each entry is taken out by constant masks.
template <int K, std::size_t... I>
int solveListed(Bits own, Bits opp, Lanes ownV, Lanes oppV, int alpha, int beta, uint64_t list,
                std::index_sequence<I...> entries) {
    bool moved = false;
    if ((ownMove<K, int(I)>(own, opp, ownV, oppV, alpha, beta, list, moved) || ...)) return alpha;
    if (moved) return alpha;
    return solvePassed<K>(own, opp, alpha, beta, list, entries);
}

// list: the K empty squares in the position's list order, one byte each from the lowest; own is
// the side to move, ownV and oppV the boards in lanes.
template <int K>
int solve(Bits own, Bits opp, Lanes ownV, Lanes oppV, int alpha, int beta, uint64_t list) {
    return solveListed<K>(own, opp, ownV, oppV, alpha, beta, list, std::make_index_sequence<K>{});
}

}  // namespace

int16_t solveLastEmpties(SearchContext& ctx, const Position& position, uint64_t list, int alpha,
                         int beta) {
    const int side = position.sideToMove;
    const Bits own = colourBits(position.rows, side);
    const Bits opp = colourBits(position.rows, opponent(side));
    solverNodes = 0;
    const int v = solve<7>(own, opp, lanesOf(own), lanesOf(opp), alpha, beta, list);
    ctx.nodes += solverNodes;
    return int16_t(v);
}

int solveLastEmptiesOnBoards(Bits own, Bits opp, uint64_t list, int count, int alpha, int beta,
                             uint64_t& nodes) {
    solverNodes = 0;
    const Lanes ownV = lanesOf(own), oppV = lanesOf(opp);
    int v;
    switch (count) {
        case 0:
            v = std::popcount(own) - std::popcount(opp);
            break;
        case 1:
            v = lastSquareAfterOpp(own, square(list, 0));
            break;
        case 2:
            v = solve2Inline(own, opp, ownV, oppV, alpha, beta, list);
            break;
        case 3:
            v = solve<3>(own, opp, ownV, oppV, alpha, beta, list);
            break;
        case 4:
            v = solve<4>(own, opp, ownV, oppV, alpha, beta, list);
            break;
        case 5:
            v = solve<5>(own, opp, ownV, oppV, alpha, beta, list);
            break;
        case 6:
            v = solve<6>(own, opp, ownV, oppV, alpha, beta, list);
            break;
        default:
            v = solve<7>(own, opp, ownV, oppV, alpha, beta, list);
            break;
    }
    nodes += solverNodes;
    return v;
}

int16_t solveLastEmpties(SearchContext& ctx, const Position& position, Position*, int alpha,
                         int beta) {
    // The first seven entries.
    return solveLastEmpties(ctx, position, packedEntries(position) & 0x00FFFFFFFFFFFFFFull, alpha,
                            beta);
}

}  // namespace kelpo
