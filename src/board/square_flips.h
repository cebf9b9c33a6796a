// Per-square flip routines on bare bitboards for the inner loops of moves and searches: each
// square's rays are constants, and rays too short to hold a capture are left out. Same results as
// flipsFor.
#pragma once

#include <array>
#include <bit>
#include <utility>

#include "board/bitboard.h"

namespace kelpo::detail {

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
inline constexpr std::array<Bits, 64> NEIGHBOURS = makeNeighbours();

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
inline constexpr auto FLIPS_AT = makeFlipTable(std::make_index_sequence<64>{});
inline constexpr auto LAST_AT = makeLastTable(std::make_index_sequence<64>{});

inline Bits solverFlips(int s, Bits own, Bits opp) {
    return FLIPS_AT[s](own, opp);
}
inline int lastCount(int t, Bits own) {
    return LAST_AT[t](own);
}

}  // namespace kelpo::detail
