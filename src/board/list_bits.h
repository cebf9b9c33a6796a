// The entries of a position's list as bit sets: bit i stands for entry i, so that the entries on
// a set of squares can be visited in list order without testing every entry.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "board/bitboard.h"
#include "board/position.h"

namespace kelpo {

// Entries 0..n-1 of the 60 a list holds.
inline uint64_t firstEntries(int n) {
    return (uint64_t{1} << std::clamp(n, 0, 60)) - 1;
}

// The first eight entries of a position's list packed a square a byte from the lowest, without
// their legal flags, as the solver takes them.
inline uint64_t packedEntries(const Position& p) {
    static_assert(SQUARE_MASK == 0x7F);
    return load64(p.empties) & 0x7F7F7F7F7F7F7F7Full;
}
// A packed list without entry i, the later entries moved down by one.
constexpr uint64_t withoutEntry(uint64_t list, int i) {
    const uint64_t below = (uint64_t{1} << (8 * i)) - 1;
    return (list & below) | ((list >> 8) & ~below);
}

#if defined(__AVX2__)
// The 60-byte list and the four bytes after it are the last 64 bytes of the record, so both
// 32-byte loads stay inside it; callers mask the result with firstEntries.
class ListBits {
  public:
    explicit ListBits(const Position& p) : list_(p.empties) {
        const __m256i* src = reinterpret_cast<const __m256i*>(p.empties);
        const __m256i squareMask = _mm256_set1_epi8(SQUARE_MASK);
        const __m256i seven = _mm256_set1_epi8(7);
        const __m256i bitOf =
            _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, char(128), 1, 2, 4, 8, 16, 32, 64, char(128),
                             1, 2, 4, 8, 16, 32, 64, char(128), 1, 2, 4, 8, 16, 32, 64, char(128));
        for (int k = 0; k < 2; ++k) {
            raw_[k] = _mm256_loadu_si256(src + k);
            const __m256i sq = _mm256_and_si256(raw_[k], squareMask);
            byte_[k] = _mm256_and_si256(_mm256_srli_epi16(sq, 3), seven);
            bit_[k] = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(sq, seven));
        }
    }
    int square(int i) const { return list_[i] & SQUARE_MASK; }
    // Entries with the legal flag.
    uint64_t flagged() const {
        return uint32_t(_mm256_movemask_epi8(raw_[0])) |
               uint64_t(uint32_t(_mm256_movemask_epi8(raw_[1]))) << 32;
    }
    // Entries whose square is in `squares`.
    uint64_t onSquares(Bits squares) const {
        const __m256i b = _mm256_set1_epi64x(int64_t(squares));
        uint64_t out = 0;
        for (int k = 0; k < 2; ++k) {
            const __m256i hit = _mm256_and_si256(_mm256_shuffle_epi8(b, byte_[k]), bit_[k]);
            out |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, bit_[k]))))
                   << (32 * k);
        }
        return out;
    }

  private:
    const uint8_t* list_;
    __m256i raw_[2], byte_[2], bit_[2];
};
#else
class ListBits {
  public:
    explicit ListBits(const Position& p) : list_(p.empties) {}
    int square(int i) const { return list_[i] & SQUARE_MASK; }
    uint64_t flagged() const {
        uint64_t out = 0;
        for (int i = 0; i < 60; ++i) out |= uint64_t(list_[i] >> 7) << i;
        return out;
    }
    uint64_t onSquares(Bits squares) const {
        uint64_t out = 0;
        for (int i = 0; i < 60; ++i) out |= ((squares >> (list_[i] & SQUARE_MASK)) & 1) << i;
        return out;
    }

  private:
    const uint8_t* list_;
};
#endif

}  // namespace kelpo
