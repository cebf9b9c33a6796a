// The last seven plies on bare bitboards: list order, legality by trying the flips, the margin
// carried as a number and the last square counted, never played.
#include <array>
#include <bit>
#include <utility>

#include "board/bitboard.h"
#include "search/endgame_search.h"

namespace kelpo {

namespace {

// Squares next to each square: a move needs an opponent disc among them.
constexpr std::array<Bits, 64> makeNeighbours() {
    std::array<Bits, 64> n{};
    for (int s = 0; s < 64; ++s)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = s / 8 + dr, c = s % 8 + dc;
                if ((dr || dc) && r >= 0 && r < 8 && c >= 0 && c < 8)
                    n[s] |= Bits{1} << (8 * r + c);
            }
    return n;
}
constexpr std::array<Bits, 64> NEIGHBOURS = makeNeighbours();

// One routine per square, with its rays as constants and the rays too short to hold a capture
// left out.
template <int S, int D>
[[gnu::always_inline]] inline Bits rayFlips(Bits own, Bits opp) {
    constexpr Bits ray = RAYS.ray[D][S];
    if constexpr (std::popcount(ray) < 2)
        return 0;
    else if constexpr (D >= 2 && D <= 5)
        return flipsUp(ray, own, opp);
    else
        return flipsDown(ray, own, opp);
}

template <int S, int D>
[[gnu::always_inline]] inline Bits rayLast(Bits own) {
    constexpr Bits ray = RAYS.ray[D][S];
    if constexpr (std::popcount(ray) < 2) {
        return 0;
    } else {
        const Bits b = ray & own;
        if (!b) return 0;
        if constexpr (D >= 2 && D <= 5)
            return ray & ((b & (0 - b)) - 1);
        else
            return ray & ~((Bits{2} << (63 - std::countl_zero(b))) - 1);
    }
}

template <int S>
Bits flipsAt(Bits own, Bits opp) {
    if (!(NEIGHBOURS[S] & opp)) return 0;
    return rayFlips<S, 0>(own, opp) | rayFlips<S, 1>(own, opp) | rayFlips<S, 2>(own, opp) |
           rayFlips<S, 3>(own, opp) | rayFlips<S, 4>(own, opp) | rayFlips<S, 5>(own, opp) |
           rayFlips<S, 6>(own, opp) | rayFlips<S, 7>(own, opp);
}

// Discs `own` captures on S when S is the only empty square: along each ray, everything before
// the nearest own disc.
template <int S>
int lastAt(Bits own) {
    return std::popcount(rayLast<S, 0>(own) | rayLast<S, 1>(own) | rayLast<S, 2>(own) |
                         rayLast<S, 3>(own) | rayLast<S, 4>(own) | rayLast<S, 5>(own) |
                         rayLast<S, 6>(own) | rayLast<S, 7>(own));
}

template <std::size_t... I>
constexpr auto makeFlipTable(std::index_sequence<I...>) {
    return std::array<Bits (*)(Bits, Bits), 64>{&flipsAt<int(I)>...};
}
template <std::size_t... I>
constexpr auto makeLastTable(std::index_sequence<I...>) {
    return std::array<int (*)(Bits), 64>{&lastAt<int(I)>...};
}
constexpr auto FLIPS_AT = makeFlipTable(std::make_index_sequence<64>{});
constexpr auto LAST_AT = makeLastTable(std::make_index_sequence<64>{});

inline Bits solverFlips(int s, Bits own, Bits opp) {
    return FLIPS_AT[s](own, opp);
}
inline int lastCount(int t, Bits own) {
    return LAST_AT[t](own);
}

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
    const Bits opp = colourBits(position.rows, side ^ 3);
    const int d = discsOf(position, side) - discsOf(position, side ^ 3);
    const int v = solver.solve<7>(own, opp, d, alpha, beta, list);
    ctx.nodes += solver.nodes;
    return int16_t(v);
}

}  // namespace kelpo
