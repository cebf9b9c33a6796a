// Bit-parallel forms of the rules: a board as two 64-bit sets, bit 8 * row + column.
// These are the fast paths under the per-square routines; they give the same results.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSSE3__)
#include <immintrin.h>
#endif

#include "board/position.h"

namespace kelpo {

using Bits = uint64_t;

constexpr Bits NOT_A = 0xFEFEFEFEFEFEFEFEull;  // without column 'a'
constexpr Bits NOT_H = 0x7F7F7F7F7F7F7F7Full;  // without column 'h'

inline Bits squareBit(int s) {
    return Bits{1} << s;
}

// Row pairs <-> bitboards: the black bytes are the even ones, the white bytes the odd ones.
inline Bits evenBytes(uint64_t x) {
    x &= 0x00FF00FF00FF00FFull;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    x = (x | (x >> 16)) & 0x00000000FFFFFFFFull;
    return x;
}
inline uint64_t spreadBytes(uint32_t v) {
    uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    return x;
}
inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    __builtin_memcpy(&v, p, 8);
    return v;  // little-endian host assumed (x86-64, AArch64)
}
inline void store64(uint8_t* p, uint64_t v) {
    __builtin_memcpy(p, &v, 8);
}

#if defined(__SSSE3__)
// Discs of one colour (1 black, 2 white) of a 16-byte board: its eight bytes gathered by one
// byte shuffle.
inline Bits colourBits(const uint8_t* rows, int colour) {
    alignas(16) static constexpr int8_t GATHER[2][16] = {
        {0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1},
        {1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1}};
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(GATHER[colour == WHITE]));
    return Bits(_mm_cvtsi128_si64(_mm_shuffle_epi8(v, g)));
}
inline void storeRows(uint8_t* rows, Bits black, Bits white) {
    const __m128i v =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(black)), _mm_cvtsi64_si128(int64_t(white)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows), v);
}
#else
// Discs of one colour (1 black, 2 white) of a 16-byte board.
inline Bits colourBits(const uint8_t* rows, int colour) {
    uint64_t lo = load64(rows), hi = load64(rows + 8);
    if (colour == WHITE) {
        lo >>= 8;
        hi >>= 8;
    }
    return evenBytes(lo) | (evenBytes(hi) << 32);
}
inline void storeRows(uint8_t* rows, Bits black, Bits white) {
    store64(rows, spreadBytes(uint32_t(black)) | (spreadBytes(uint32_t(white)) << 8));
    store64(rows + 8,
            spreadBytes(uint32_t(black >> 32)) | (spreadBytes(uint32_t(white >> 32)) << 8));
}
#endif

namespace detail {
// Squares one step beyond runs of `mask` discs that start next to `own`, in direction +d (Left)
// or -d; runs are found by doubling, three steps for up to six discs.
template <int D>
inline Bits movesLeft(Bits own, Bits mask) {
    Bits f = mask & (own << D);
    f |= mask & (f << D);
    const Bits pre = mask & (mask << D);
    f |= pre & (f << (2 * D));
    f |= pre & (f << (2 * D));
    return f << D;
}
template <int D>
inline Bits movesRight(Bits own, Bits mask) {
    Bits f = mask & (own >> D);
    f |= mask & (f >> D);
    const Bits pre = mask & (mask >> D);
    f |= pre & (f >> (2 * D));
    f |= pre & (f >> (2 * D));
    return f >> D;
}
}  // namespace detail

// All squares where `own` captures at least one disc of `opp`.
inline Bits legalMovesPlain(Bits own, Bits opp) {
    const Bits inner = opp & 0x7E7E7E7E7E7E7E7Eull;  // runs along rows and diagonals never wrap
    const Bits moves = detail::movesLeft<1>(own, inner) | detail::movesRight<1>(own, inner) |
                       detail::movesLeft<8>(own, opp) | detail::movesRight<8>(own, opp) |
                       detail::movesLeft<9>(own, inner) | detail::movesRight<9>(own, inner) |
                       detail::movesLeft<7>(own, inner) | detail::movesRight<7>(own, inner);
    return moves & ~(own | opp);
}

#if defined(__AVX2__)
// The same, the four line directions side by side in one vector.
inline Bits legalMoves(Bits own, Bits opp) {
    const __m256i shift = _mm256_set_epi64x(7, 9, 8, 1);
    const __m256i shift2 = _mm256_add_epi64(shift, shift);
    const __m256i mask =
        _mm256_set_epi64x(0x7E7E7E7E7E7E7E7Ell, 0x7E7E7E7E7E7E7E7Ell, -1, 0x7E7E7E7E7E7E7E7Ell);
    const __m256i p = _mm256_set1_epi64x(int64_t(own));
    const __m256i o = _mm256_and_si256(_mm256_set1_epi64x(int64_t(opp)), mask);
    __m256i fl = _mm256_and_si256(o, _mm256_sllv_epi64(p, shift));
    __m256i fr = _mm256_and_si256(o, _mm256_srlv_epi64(p, shift));
    fl = _mm256_or_si256(fl, _mm256_and_si256(o, _mm256_sllv_epi64(fl, shift)));
    fr = _mm256_or_si256(fr, _mm256_and_si256(o, _mm256_srlv_epi64(fr, shift)));
    const __m256i preL = _mm256_and_si256(o, _mm256_sllv_epi64(o, shift));
    const __m256i preR = _mm256_srlv_epi64(preL, shift);
    fl = _mm256_or_si256(fl, _mm256_and_si256(preL, _mm256_sllv_epi64(fl, shift2)));
    fr = _mm256_or_si256(fr, _mm256_and_si256(preR, _mm256_srlv_epi64(fr, shift2)));
    fl = _mm256_or_si256(fl, _mm256_and_si256(preL, _mm256_sllv_epi64(fl, shift2)));
    fr = _mm256_or_si256(fr, _mm256_and_si256(preR, _mm256_srlv_epi64(fr, shift2)));
    const __m256i m = _mm256_or_si256(_mm256_sllv_epi64(fl, shift), _mm256_srlv_epi64(fr, shift));
    const __m128i h = _mm_or_si128(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
    const Bits moves = Bits(_mm_cvtsi128_si64(_mm_or_si128(h, _mm_unpackhi_epi64(h, h))));
    return moves & ~(own | opp);
}
#else
inline Bits legalMoves(Bits own, Bits opp) {
    return legalMovesPlain(own, opp);
}
#endif

// Masks of the rays from each square in the eight directions, built at compile time.
struct RayTables {
    Bits ray[8][64];
};
constexpr RayTables makeRayTables() {
    RayTables t{};
    constexpr int dr[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    constexpr int dc[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int d = 0; d < 8; ++d)
        for (int s = 0; s < 64; ++s) {
            Bits m = 0;
            int r = s / 8 + dr[d], c = s % 8 + dc[d];
            while (r >= 0 && r < 8 && c >= 0 && c < 8) {
                m |= Bits{1} << (8 * r + c);
                r += dr[d];
                c += dc[d];
            }
            t.ray[d][s] = m;
        }
    return t;
}
inline constexpr RayTables RAYS = makeRayTables();

// Directions 0..7: N, NE, E, SE, S, SW, W, NW. Rays toward higher squares are E, SE, S, SW.
inline Bits flipsUp(Bits ray, Bits own, Bits opp) {
    // The run starts at the lowest bit of the ray.
    Bits blockers = ray & ~opp;  // first non-opponent square ends the run
    Bits first = blockers & (0 - blockers);
    if (first & own) return ray & (first - 1);
    return 0;
}
inline Bits flipsDown(Bits ray, Bits own, Bits opp) {
    // The run starts at the highest bit of the ray.
    Bits blockers = ray & ~opp;
    if (!blockers) return 0;
    Bits first = Bits{1} << (63 - std::countl_zero(blockers));
    if (first & own) return ray & ~((first << 1) - 1);
    return 0;
}

// Discs of `opp` that `own` captures by playing on s (s empty).
inline Bits flipsFor(int s, Bits own, Bits opp) {
    Bits f = 0;
    f |= flipsDown(RAYS.ray[0][s], own, opp);  // N
    f |= flipsDown(RAYS.ray[1][s], own, opp);  // NE
    f |= flipsUp(RAYS.ray[2][s], own, opp);    // E
    f |= flipsUp(RAYS.ray[3][s], own, opp);    // SE
    f |= flipsUp(RAYS.ray[4][s], own, opp);    // S
    f |= flipsUp(RAYS.ray[5][s], own, opp);    // SW
    f |= flipsDown(RAYS.ray[6][s], own, opp);  // W
    f |= flipsDown(RAYS.ray[7][s], own, opp);  // NW
    return f;
}

// On a board whose only empty square is s, the discs `own` would capture there: every square
// between s and the nearest own disc of each ray.
inline int lastFlipCount(int s, Bits own) {
    return std::popcount(flipsFor(s, own, ~own & ~squareBit(s)));
}

}  // namespace kelpo
