// Per-square flip routines on bare bitboards for the inner loops of moves and searches: each
// square's rays are constants, and rays too short to hold a capture are left out. Same results as
// flipsFor.
#pragma once

#include <array>
#include <bit>
#include <utility>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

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

#if defined(__AVX2__)
// Each square's eight rays as two vectors: the rays toward higher squares (E, SE, S, SW) and
// those toward lower squares (W, NW, N, NE), lane by lane with the steps 1, 9, 8, 7.
struct alignas(32) RayVectors {
    Bits up[4], down[4];
};
constexpr std::array<RayVectors, 64> makeRayVectors() {
    std::array<RayVectors, 64> v{};
    constexpr int UP[4] = {2, 3, 4, 5}, DOWN[4] = {6, 7, 0, 1};
    for (int s = 0; s < 64; ++s)
        for (int l = 0; l < 4; ++l) {
            v[s].up[l] = RAYS.ray[UP[l]][s];
            v[s].down[l] = RAYS.ray[DOWN[l]][s];
        }
    return v;
}
alignas(64) inline constexpr std::array<RayVectors, 64> RAY_VECTORS = makeRayVectors();

// The squares of `b` and every square down the ray from them, lane by lane (steps 1, 9, 8, 7).
[[gnu::always_inline]] inline __m256i smearDown(__m256i b, __m256i step) {
    __m256i e = _mm256_or_si256(b, _mm256_srlv_epi64(b, step));
    e = _mm256_or_si256(e, _mm256_srlv_epi64(e, _mm256_add_epi64(step, step)));
    return _mm256_or_si256(e, _mm256_srlv_epi64(e, _mm256_slli_epi64(step, 2)));
}
// The four lanes ored into one word.
[[gnu::always_inline]] inline Bits foldLanes(__m256i f) {
    const __m128i h = _mm_or_si128(_mm256_castsi256_si128(f), _mm256_extracti128_si256(f, 1));
    return Bits(_mm_cvtsi128_si64(_mm_or_si128(h, _mm_unpackhi_epi64(h, h))));
}

// All eight directions at once without a branch, the flips of each lane before they are folded:
// the rays toward higher squares or those toward lower squares. Upward the run ends at the lowest
// non-opponent square of the ray; downward the non-opponent squares are smeared down the ray so
// that what is left of the ray is the run, which counts when the square after it is one's own.
// p and o: the mover's and the opponent's discs in every lane.
[[gnu::always_inline]] inline __m256i vectorFlipLanes(int s, __m256i p, __m256i o) {
    const __m256i step = _mm256_set_epi64x(7, 8, 9, 1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i up = _mm256_load_si256(reinterpret_cast<const __m256i*>(RAY_VECTORS[s].up));
    const __m256i down = _mm256_load_si256(reinterpret_cast<const __m256i*>(RAY_VECTORS[s].down));

    const __m256i bu = _mm256_andnot_si256(o, up);
    const __m256i first = _mm256_and_si256(bu, _mm256_sub_epi64(zero, bu));
    const __m256i runU = _mm256_and_si256(up, _mm256_add_epi64(first, _mm256_set1_epi64x(-1)));
    const __m256i missU = _mm256_cmpeq_epi64(_mm256_and_si256(first, p), zero);
    const __m256i fu = _mm256_andnot_si256(missU, runU);

    const __m256i bd = _mm256_andnot_si256(o, down);
    const __m256i runD = _mm256_andnot_si256(smearDown(bd, step), down);
    const __m256i endD = _mm256_and_si256(_mm256_srlv_epi64(runD, step), _mm256_and_si256(bd, p));
    const __m256i fd = _mm256_andnot_si256(_mm256_cmpeq_epi64(endD, zero), runD);

    return _mm256_or_si256(fu, fd);
}
[[gnu::always_inline]] inline __m256i vectorFlipLanes(int s, Bits own, Bits opp) {
    return vectorFlipLanes(s, _mm256_set1_epi64x(int64_t(own)), _mm256_set1_epi64x(int64_t(opp)));
}
// The four lanes ored, in every lane: the flips ready for the next board without leaving the
// vector unit.
[[gnu::always_inline]] inline __m256i spreadLanes(__m256i f) {
    const __m256i h = _mm256_or_si256(f, _mm256_permute4x64_epi64(f, 0x4E));
    return _mm256_or_si256(h, _mm256_shuffle_epi32(h, 0x4E));
}
[[gnu::always_inline]] inline Bits vectorFlips(int s, Bits own, Bits opp) {
    return foldLanes(vectorFlipLanes(s, own, opp));
}

inline Bits solverFlips(int s, Bits own, Bits opp) {
    return vectorFlips(s, own, opp);
}
// The same on a board whose only empty square is t: along each ray everything before the
// nearest own disc, when there is one.
inline int lastCount(int t, Bits own) {
    const __m256i step = _mm256_set_epi64x(7, 8, 9, 1);
    const __m256i p = _mm256_set1_epi64x(int64_t(own));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i up = _mm256_load_si256(reinterpret_cast<const __m256i*>(RAY_VECTORS[t].up));
    const __m256i down = _mm256_load_si256(reinterpret_cast<const __m256i*>(RAY_VECTORS[t].down));

    const __m256i bu = _mm256_and_si256(p, up);
    const __m256i first = _mm256_and_si256(bu, _mm256_sub_epi64(zero, bu));
    const __m256i runU = _mm256_and_si256(up, _mm256_add_epi64(first, _mm256_set1_epi64x(-1)));
    const __m256i fu = _mm256_andnot_si256(_mm256_cmpeq_epi64(bu, zero), runU);

    const __m256i bd = _mm256_and_si256(p, down);
    const __m256i fd = _mm256_andnot_si256(_mm256_cmpeq_epi64(bd, zero),
                                           _mm256_andnot_si256(smearDown(bd, step), down));

    return std::popcount(foldLanes(_mm256_or_si256(fu, fd)));
}
#else
inline Bits solverFlips(int s, Bits own, Bits opp) {
    return FLIPS_AT[s](own, opp);
}
inline int lastCount(int t, Bits own) {
    return LAST_AT[t](own);
}
#endif

// Both last-square counts at once: the discs `p` captures on t and those the other colour
// captures there, on a board whose only empty square is t, as p's count | the other's << 8.
// Each of the four lines through t is gathered into a pattern of its own squares; one table
// entry per line gives both counts, since the other colour holds every square p does not.
#if defined(__BMI2__) && !defined(KELPO_SLOW_PEXT)
struct LastLines {
    Bits mask[4];
    uint16_t offset[4];
};
// Lines of length L with t at place q: the entries of the pattern x, at LINE_START[L] + q * 2^L.
constexpr int lineTableStart(int len) {
    int start = 0;
    for (int l = 1; l < len; ++l) start += l << l;
    return start;
}
constexpr std::array<uint16_t, lineTableStart(9)> makeLineCounts() {
    std::array<uint16_t, lineTableStart(9)> table{};
    for (int len = 1; len <= 8; ++len)
        for (int q = 0; q < len; ++q)
            for (int x = 0; x < (1 << len); ++x) {
                if (x >> q & 1) continue;  // t itself is empty
                int count[2] = {0, 0};
                for (int who = 0; who < 2; ++who) {
                    // who 0: the discs of x capture; who 1: the other squares do.
                    auto mine = [&](int i) { return ((x >> i & 1) != 0) == (who == 0); };
                    for (int step : {-1, 1}) {
                        int run = 0, i = q + step;
                        while (i >= 0 && i < len && !mine(i)) {
                            ++run;
                            i += step;
                        }
                        if (i >= 0 && i < len) count[who] += run;
                    }
                }
                table[std::size_t(lineTableStart(len) + (q << len) + x)] =
                    uint16_t(count[0] | count[1] << 8);
            }
    return table;
}
alignas(64) inline constexpr auto LINE_COUNTS = makeLineCounts();

constexpr std::array<LastLines, 64> makeLastLines() {
    std::array<LastLines, 64> lines{};
    constexpr int DR[4] = {0, 1, 1, 1}, DC[4] = {1, 0, 1, -1};
    for (int t = 0; t < 64; ++t)
        for (int k = 0; k < 4; ++k) {
            Bits m = 0;
            int before = 0, len = 0;
            for (int j = -7; j <= 7; ++j) {
                const int r = t / 8 + j * DR[k], c = t % 8 + j * DC[k];
                if (r < 0 || r > 7 || c < 0 || c > 7) continue;
                m |= Bits{1} << (8 * r + c);
                ++len;
            }
            // t's place among the line's squares in bit order
            for (int i = 0; i < t; ++i)
                if (m >> i & 1) ++before;
            lines[std::size_t(t)].mask[k] = m;
            lines[std::size_t(t)].offset[k] = uint16_t(lineTableStart(len) + (before << len));
        }
    return lines;
}
alignas(64) inline constexpr auto LAST_LINES = makeLastLines();

inline unsigned lastCounts(int t, Bits p) {
    const LastLines& l = LAST_LINES[std::size_t(t)];
    return unsigned(LINE_COUNTS[l.offset[0] + _pext_u64(p, l.mask[0])]) +
           LINE_COUNTS[l.offset[1] + _pext_u64(p, l.mask[1])] +
           LINE_COUNTS[l.offset[2] + _pext_u64(p, l.mask[2])] +
           LINE_COUNTS[l.offset[3] + _pext_u64(p, l.mask[3])];
}
#else
inline unsigned lastCounts(int t, Bits p) {
    return unsigned(lastCount(t, p)) | unsigned(lastCount(t, ~p & ~squareBit(t))) << 8;
}
#endif

}  // namespace kelpo::detail
