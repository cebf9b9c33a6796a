/*
 * Instantiates the legality, flip and last-square routines once for each of the 64 squares and
 * puts their addresses in tables indexed by square. The legality and flip routines work out
 * captures from both colours' bit sets. The legality tests also leave marks in the shared
 * edgeWords, which nothing here clears, so they pile up over calls.
 */
#include "board/legality.h"

#include <bit>
#include <utility>

#include "board/bitboard.h"

namespace kelpo {

EdgeWords edgeWords{};

namespace {

template <int S>
int testLegalAt(const Position& p, int colour) {
    Bits own = colourBits(p.rows, colour), opp = colourBits(p.rows, opponent(colour));
    if (!flipsFor(S, own, opp)) return 0;
    constexpr int r = S / 8, c = S % 8;
    // Both bytes of a word get the same mark, and a corner marks two words: square 7 adds 0x8080
    // to top and 0x0101 to right.
    if constexpr (r == 0) edgeWords.top |= uint16_t(0x0101 << c);
    if constexpr (r == 7) edgeWords.bottom |= uint16_t(0x0101 << c);
    if constexpr (c == 0) edgeWords.left |= uint16_t(0x0101 << r);
    if constexpr (c == 7) edgeWords.right |= uint16_t(0x0101 << r);
    return 1;
}

template <int S>
int flipDiscsAt(uint8_t* rows, int colour) {
    Bits own = colourBits(rows, colour), opp = colourBits(rows, opponent(colour));
    Bits f = flipsFor(S, own, opp);
    if (!f) return 0;
    // The captured discs all lie in opp, so one XOR adds them here and the next removes them
    // there.
    own ^= f;
    opp ^= f;
    if (colour == BLACK)
        storeRows(rows, own, opp);
    else
        storeRows(rows, opp, own);
    return std::popcount(f);
}

template <int S>
int countFlipsAt(const uint8_t* rows, int colour) {
    // With no other square empty, whatever this colour lacks is the opponent's, so one set is
    // enough.
    return lastFlipCount(S, colourBits(rows, colour));
}

template <std::size_t... I>
constexpr auto makeTestLegal(std::index_sequence<I...>) {
    return std::array<TestLegalFn, 64>{&testLegalAt<int(I)>...};
}
template <std::size_t... I>
constexpr auto makeFlipDiscs(std::index_sequence<I...>) {
    return std::array<FlipDiscsFn, 64>{&flipDiscsAt<int(I)>...};
}
template <std::size_t... I>
constexpr auto makeCountFlips(std::index_sequence<I...>) {
    return std::array<CountFlipsFn, 64>{&countFlipsAt<int(I)>...};
}
}  // namespace

const std::array<TestLegalFn, 64> testLegal = makeTestLegal(std::make_index_sequence<64>{});
const std::array<FlipDiscsFn, 64> flipDiscs = makeFlipDiscs(std::make_index_sequence<64>{});
const std::array<CountFlipsFn, 64> countFlips = makeCountFlips(std::make_index_sequence<64>{});

}  // namespace kelpo
