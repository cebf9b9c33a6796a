// Making a move into a child record: flips, the new side's legal flags and mobility, and
// (makeMoveEvaluated) the static evaluation.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE4_1__) && defined(__SSSE3__)
#include <immintrin.h>
#endif

#include "board/bitboard.h"
#include "board/evaluation.h"
#include "board/position.h"
#include "board/square_flips.h"

namespace kelpo {

namespace detail {

// The child's list is the parent's without the entry at `index`, flagged by `moves`; entries past
// the new count keep what the record held. Returns the number of flagged entries.
inline int rebuildListPlain(const Position& parent, Position& child, int index, int n, Bits moves) {
    int count = 0;
    for (int i = 0, j = 0; i < n; ++i, ++j) {
        if (j == index) ++j;
        const int sq = parent.empties[j] & SQUARE_MASK;
        const int legal = int((moves >> sq) & 1);
        child.empties[i] = uint8_t(sq | (legal << 7));
        count += legal;
    }
    return count;
}

#if defined(__SSE4_1__) && defined(__SSSE3__)
// The same, sixteen entries at a time. The 60-byte list and the four bytes after it (reserved,
// move, value) are exactly the last 64 bytes of the record, so whole 16-byte loads stay inside
// it; bytes past the new count are written back as they were.
inline int rebuildList(const Position& parent, Position& child, int index, int n, Bits moves) {
    const __m128i* src = reinterpret_cast<const __m128i*>(parent.empties);
    __m128i* dst = reinterpret_cast<__m128i*>(child.empties);
    const __m128i c0 = _mm_loadu_si128(src), c1 = _mm_loadu_si128(src + 1);
    const __m128i c2 = _mm_loadu_si128(src + 2), c3 = _mm_loadu_si128(src + 3);
    const __m128i in[4] = {c0, c1, c2, c3};
    const __m128i next[4] = {_mm_alignr_epi8(c1, c0, 1), _mm_alignr_epi8(c2, c1, 1),
                             _mm_alignr_epi8(c3, c2, 1), _mm_srli_si128(c3, 1)};
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i squareMask = _mm_set1_epi8(0x7F);
    const __m128i seven = _mm_set1_epi8(7);
    const __m128i flag = _mm_set1_epi8(char(0x80));
    const __m128i moveBytes = _mm_set1_epi64x(int64_t(moves));
    const __m128i bitOf =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, char(128), 1, 2, 4, 8, 16, 32, 64, char(128));
    const __m128i indexV = _mm_set1_epi8(char(index - 1));
    const __m128i countV = _mm_set1_epi8(char(n));
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i pos = _mm_add_epi8(lane, _mm_set1_epi8(char(16 * k)));
        const __m128i after = _mm_cmpgt_epi8(pos, indexV);  // entries that move down by one
        const __m128i sq = _mm_and_si128(_mm_blendv_epi8(in[k], next[k], after), squareMask);
        const __m128i byteIdx = _mm_and_si128(_mm_srli_epi16(sq, 3), seven);
        const __m128i bit = _mm_shuffle_epi8(bitOf, _mm_and_si128(sq, seven));
        const __m128i hit = _mm_and_si128(_mm_shuffle_epi8(moveBytes, byteIdx), bit);
        const __m128i legal = _mm_cmpeq_epi8(hit, bit);
        const __m128i inList = _mm_cmpgt_epi8(countV, pos);
        const __m128i entry = _mm_or_si128(sq, _mm_and_si128(legal, flag));
        const __m128i old = _mm_loadu_si128(dst + k);
        _mm_storeu_si128(dst + k, _mm_blendv_epi8(old, entry, inList));
        count += std::popcount(unsigned(_mm_movemask_epi8(_mm_and_si128(legal, inList))));
    }
    return count;
}
#else
inline int rebuildList(const Position& parent, Position& child, int index, int n, Bits moves) {
    return rebuildListPlain(parent, child, index, n, moves);
}
#endif

// The move on the boards: the child's rows, counts and side to move after the parent's side
// to move plays s. own and other come in as the parent's mover's and opponent's discs and leave as
// the child's; returns the squares the child's side to move can play.
// `mover` is the parent's side to move; callers that know it at compile time pass a constant.
inline Bits playOnBoards(const Position& parent, Position& child, int s, Bits& own, Bits& other,
                         int mover) {
    const int opp = opponent(mover);
    const Bits f = solverFlips(s, own, other);
    own ^= f | squareBit(s);
    other ^= f;
    if (mover == BLACK)
        storeRows(child.rows, own, other);
    else
        storeRows(child.rows, other, own);
    const int flipped = std::popcount(f);
    child.emptyCount = uint8_t(parent.emptyCount - 1);
    child.sideToMove = uint8_t(opp);
    child.discCount[mover - 1] = uint8_t(parent.discCount[mover - 1] + flipped + 1);
    child.discCount[opp - 1] = uint8_t(parent.discCount[opp - 1] - flipped);
    return legalMoves(other, own);
}
inline Bits playOnBoards(const Position& parent, Position& child, int s, Bits& own, Bits& other) {
    return playOnBoards(parent, child, s, own, other, parent.sideToMove);
}

// The static value of a child made by playOnBoards, its mobility entry already set.
inline void evaluateChild(const Position& parent, Position& child, Bits own, Bits other, Bits moves,
                          int mover) {
    const int tomove = opponent(mover);
    const EdgeWords e = edgeWordsFor(own, other, moves);
    const Bits black = mover == BLACK ? own : other;
    const Bits white = mover == BLACK ? other : own;
    child.value =
        evaluatePosition(child.emptyCount, tomove, black, white, child.mobility[tomove - 1],
                         parent.mobility[mover - 1], e, child.discCount[0], child.discCount[1]);
}
inline void evaluateChild(const Position& parent, Position& child, Bits own, Bits other,
                          Bits moves) {
    evaluateChild(parent, child, own, other, moves, parent.sideToMove);
}

// The move and the replies' list, shared by both routines; own and other leave as the child's
// mover's and side to move's discs, and the result is the side to move's legal squares.
inline Bits makeChild(const Position& parent, Position& child, int index, Bits& own, Bits& other) {
    const int mover = parent.sideToMove;
    own = colourBits(parent.rows, mover);
    other = colourBits(parent.rows, opponent(mover));
    const Bits moves = playOnBoards(parent, child, parent.empties[index] & SQUARE_MASK, own, other);
    const int count = rebuildList(parent, child, index, parent.emptyCount - 1, moves);
    child.mobility[(opponent(mover)) - 1] = uint8_t(count);
    return moves;
}

}  // namespace detail

// The entry at `index` must be a flagged legal move of the parent's side to move.
inline void makeMoveEvaluated(const Position& parent, Position& child, int index) {
    Bits own, other;
    const Bits moves = detail::makeChild(parent, child, index, own, other);
    detail::evaluateChild(parent, child, own, other, moves);
}

inline void makeMove(const Position& parent, Position& child, int index) {
    Bits own, other;
    detail::makeChild(parent, child, index, own, other);
}

}  // namespace kelpo
