// The static evaluation of a position just made by a move, seen from its side to move.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSSE3__)
#include <immintrin.h>
#endif

#include "board/bitboard.h"
#include "board/tables.h"

namespace kelpo {

struct EdgeWords {
    uint16_t top, bottom, left, right;
};

// Column 'a' of a board as a line byte: bit r = row r.
inline uint8_t columnA(Bits x) {
    return uint8_t(((x & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// Edge words of a child: the mover's line in the high byte, the side to move's in the low byte,
// and the squares the side to move can play marked in both.
#if defined(__SSSE3__)
// Both colours side by side in one vector: the byte masks give the rows 1 and 8, the byte sign
// bits column 'h' and, shifted up by seven, column 'a'.
inline EdgeWords edgeWordsFor(Bits mover, Bits tomove, Bits tomoveMoves) {
    const __m128i w = _mm_set_epi64x(int64_t(mover | tomoveMoves), int64_t(tomove | tomoveMoves));
    const __m128i rows = _mm_shuffle_epi8(
        w, _mm_setr_epi8(0, 8, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const uint32_t tb = uint32_t(_mm_cvtsi128_si32(rows));
    EdgeWords e;
    e.top = uint16_t(tb);
    e.bottom = uint16_t(tb >> 16);
    e.left = uint16_t(_mm_movemask_epi8(_mm_slli_epi64(w, 7)));
    e.right = uint16_t(_mm_movemask_epi8(w));
    return e;
}
#else
inline EdgeWords edgeWordsFor(Bits mover, Bits tomove, Bits tomoveMoves) {
    EdgeWords e;
    e.top = uint16_t(((mover & 0xFF) << 8) | (tomove & 0xFF) | ((tomoveMoves & 0xFF) * 0x0101));
    e.bottom = uint16_t(((mover >> 56) << 8) | (tomove >> 56) | ((tomoveMoves >> 56) * 0x0101));
    e.left = uint16_t((columnA(mover) << 8) | columnA(tomove) | (columnA(tomoveMoves) * 0x0101));
    e.right = uint16_t((columnA(mover >> 7) << 8) | columnA(tomove >> 7) |
                       (columnA(tomoveMoves >> 7) * 0x0101));
    return e;
}
#endif

// Frontier pairs of black less those of white: empty squares next to discs of a colour, with the
// second line from an edge not counting the edge square beside it, counted once per (empty
// square, disc) pair. Counted from the discs' side, so that the eight neighbour sets of the
// empty squares are shifted once and shared by both colours.
inline int frontierDifference(Bits empty, Bits black, Bits white) {
    constexpr Bits ROWS_2_7 = 0xFFFFFFFFFFFF0000ull;
    constexpr Bits ROWS_0_5 = 0x0000FFFFFFFFFFFFull;
    constexpr Bits COLS_2_7 = 0xFCFCFCFCFCFCFCFCull;
    constexpr Bits COLS_0_5 = 0x3F3F3F3F3F3F3F3Full;
#if defined(__AVX2__)
    // The eight sets in two vectors, counted with a nibble table and summed by lanes.
    const __m256i e = _mm256_set1_epi64x(int64_t(empty));
    const __m256i step = _mm256_set_epi64x(7, 9, 1, 8);
    const __m256i up = _mm256_sllv_epi64(
        _mm256_and_si256(
            e, _mm256_set_epi64x(int64_t(ROWS_0_5 & COLS_2_7), int64_t(ROWS_0_5 & COLS_0_5),
                                 int64_t(COLS_0_5), int64_t(ROWS_0_5))),
        step);
    const __m256i down = _mm256_srlv_epi64(
        _mm256_and_si256(
            e, _mm256_set_epi64x(int64_t(ROWS_2_7 & COLS_0_5), int64_t(ROWS_2_7 & COLS_2_7),
                                 int64_t(COLS_2_7), int64_t(ROWS_2_7))),
        step);
    const __m256i nibbles = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1,
                                             1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0F);
    auto bytes = [&](__m256i x) {
        return _mm256_add_epi8(
            _mm256_shuffle_epi8(nibbles, _mm256_and_si256(x, low)),
            _mm256_shuffle_epi8(nibbles, _mm256_and_si256(_mm256_srli_epi16(x, 4), low)));
    };
    const __m256i b = _mm256_set1_epi64x(int64_t(black)), w = _mm256_set1_epi64x(int64_t(white));
    const __m256i cb =
        _mm256_add_epi8(bytes(_mm256_and_si256(up, b)), bytes(_mm256_and_si256(down, b)));
    const __m256i cw =
        _mm256_add_epi8(bytes(_mm256_and_si256(up, w)), bytes(_mm256_and_si256(down, w)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_sub_epi64(_mm256_sad_epu8(cb, zero), _mm256_sad_epu8(cw, zero));
    const __m128i h = _mm_add_epi64(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
    return int(_mm_cvtsi128_si64(_mm_add_epi64(h, _mm_unpackhi_epi64(h, h))));
#else
    const Bits g[8] = {(empty & ROWS_2_7) >> 8,
                       (empty & ROWS_0_5) << 8,
                       (empty & COLS_2_7) >> 1,
                       (empty & COLS_0_5) << 1,
                       (empty & ROWS_2_7 & COLS_2_7) >> 9,
                       (empty & ROWS_2_7 & COLS_0_5) >> 7,
                       (empty & ROWS_0_5 & COLS_0_5) << 9,
                       (empty & ROWS_0_5 & COLS_2_7) << 7};
    int n = 0;
    for (const Bits x : g) n += std::popcount(x & black) - std::popcount(x & white);
    return n;
#endif
}

// n: empty squares of the child; tomove: its side to move; mc: tomove's mobility just counted;
// mp: the parent's mobility entry of the mover; discs: the child's counts of black and white.
inline int16_t evaluatePosition(int n, int tomove, Bits black, Bits white, int mc, int mp,
                                const EdgeWords& e, int blackDiscs, int whiteDiscs) {
    int value = int16_t(((228 - n) >> 4) * int8_t(mc - mp));
    const int8_t* ev = edgeValues;
    int edge = ev[e.top] + ev[e.left] + ev[e.right] + ev[e.bottom] - 10;
    value = int16_t(value + int16_t(((n - 2) * edge) >> 5));
    if (n < 11) return int16_t(value);

    Bits empty = ~(black | white);
    int8_t a = int8_t(frontierDifference(empty, black, white));
    if (tomove == BLACK) a = int8_t(-a);
    value = int16_t(value + ((a * (n + 30)) >> 5));

    // X-squares beside empty corners, without a branch per corner.
    const Bits xmask = ((empty & 1) << 9) | ((empty >> 7 & 1) << 14) | ((empty >> 56 & 1) << 49) |
                       ((empty >> 63) << 54);
    const int x = 2 * (std::popcount(black & xmask) - std::popcount(white & xmask));
    int8_t xs = int8_t(tomove == BLACK ? -x : x);
    value = int16_t(value + ((xs * (n + 8)) >> 2));

    if (blackDiscs != whiteDiscs) {
        int8_t d = int8_t(blackDiscs - whiteDiscs);
        if (tomove == BLACK) d = int8_t(-d);
        int h = n >> 1;
        value = int16_t(value + (d > 0 ? (d + h) >> 2 : (d - h) >> 2));
    }
    return int16_t(value);
}

}  // namespace kelpo
