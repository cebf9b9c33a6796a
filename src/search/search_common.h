// Small pieces shared by the searches.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "board/bitboard.h"
#include "board/evaluation.h"
#include "board/list_bits.h"
#include "board/move.h"
#include "board/position.h"
#include "search/search_context.h"

namespace kelpo::detail {

// Whether the flagged entries of `position` fit as records from `scratch` on; when they do not,
// the stop is raised. Asked only near the end of the room.
bool roomForChildren(SearchContext& ctx, const Position& position, const Position* scratch);

// Records left from `scratch` to the end of the room, in bytes; negative past it (or without
// room). Taken on addresses so that a context without room is no undefined comparison.
inline intptr_t roomBytes(const SearchContext& ctx, const Position* scratch) {
    return intptr_t(reinterpret_cast<uintptr_t>(ctx.roomEnd)) -
           intptr_t(reinterpret_cast<uintptr_t>(scratch));
}

// What a child made by makeChildren still needs for its list: the parent's entry it played and
// its own legal squares. Filling the list in only for the children that get searched saves it
// for those a cut leaves unsearched.
struct PendingLists {
    uint8_t index[60];
    Bits moves[60];
};

// The children's keys for choosing them in order without a branch per child: child k sits in
// entry 71 - k, its key made unsigned (bit 15 flipped), and the entries below the children down
// to a multiple of eight hold the largest key. The byte-wise minimum search then finds the
// smallest key and, among equal keys, the lowest entry: the child furthest along the list, as
// smallestChild.
struct ChildKeys {
    alignas(16) uint16_t key[72];
    int m = 0;

    void set(int k, int value) { key[71 - k] = uint16_t(uint16_t(value) ^ 0x8000); }
    // After the keys of children 0..count-1 are set.
    void seal(int count) {
        m = count;
#if defined(__SSE4_1__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(key + 64 - m), _mm_set1_epi16(-1));
#else
        for (int j = 64 - m; j < 72 - m; ++j) key[j] = 0xFFFF;
#endif
    }
    void fill(const Position* children, int count) {
        for (int k = 0; k < count; ++k) set(k, children[k].value);
        seal(count);
    }
#if defined(__SSE4_1__)
    int smallest() const {
        uint32_t best = UINT32_MAX;
        for (int j = (72 - m) & ~7; j < 72; j += 8) {
            const uint32_t r = uint32_t(_mm_cvtsi128_si32(
                _mm_minpos_epu16(_mm_load_si128(reinterpret_cast<const __m128i*>(key + j)))));
            best = std::min(best, (r & 0xFFFF) << 8 | ((r >> 16) + uint32_t(j)));
        }
        return 71 - int(best & 0xFF);
    }
#else
    int smallest() const {
        int j = 72 - m;
        for (int i = j + 1; i < 72; ++i)
            if (key[i] < key[j]) j = i;
        return 71 - j;
    }
#endif
};

// Makes a child for every flagged entry, in list order, all but its list; returns how many. A
// node whose children do not fit makes none, and the stop ends the search. With `keys`, each
// child's value is entered there too.
template <bool KEYS, int MOVER>
inline int makeChildrenAs(SearchContext& ctx, const Position& position, Position* scratch,
                          PendingLists& pending, ChildKeys* keys) {
    constexpr intptr_t MOST_CHILDREN =
        intptr_t(std::extent_v<decltype(Position::empties)> * sizeof(Position));
    if (roomBytes(ctx, scratch) < MOST_CHILDREN && !roomForChildren(ctx, position, scratch))
        return 0;
    constexpr int mover = MOVER, opp = opponent(MOVER);
    const Bits own = colourBits(position.rows, mover), other = colourBits(position.rows, opp);
    const ListBits list(position);
    const uint64_t entries = firstEntries(position.emptyCount);
    int m = 0;
    for (uint64_t flagged = list.flagged() & entries; flagged; flagged &= flagged - 1) {
        const int i = std::countr_zero(flagged);
        Position& child = scratch[m];
        Bits cOwn = own, cOther = other;
        const Bits moves = playOnBoards(position, child, list.square(i), cOwn, cOther, mover);
        // The child's list is the parent's without entry i.
        const uint64_t listed = list.onSquares(moves);
        child.mobility[opp - 1] = uint8_t(std::popcount(listed & entries & ~(uint64_t{1} << i)));
        evaluateChild(position, child, cOwn, cOther, moves, mover);
        pending.index[m] = uint8_t(i);
        pending.moves[m] = moves;
        if constexpr (KEYS) keys->set(m, child.value);
        ++m;
    }
    if constexpr (KEYS) keys->seal(m);
    ctx.nodes += uint64_t(m);
    return m;
}
// The side to move made a constant, so that colour choices leave the loop.
template <bool KEYS>
inline int makeChildrenKeyed(SearchContext& ctx, const Position& position, Position* scratch,
                             PendingLists& pending, ChildKeys* keys) {
    if (position.sideToMove == BLACK)
        return makeChildrenAs<KEYS, BLACK>(ctx, position, scratch, pending, keys);
    return makeChildrenAs<KEYS, WHITE>(ctx, position, scratch, pending, keys);
}
inline int makeChildren(SearchContext& ctx, const Position& position, Position* scratch,
                        PendingLists& pending) {
    return makeChildrenKeyed<false>(ctx, position, scratch, pending, nullptr);
}
inline int makeChildren(SearchContext& ctx, const Position& position, Position* scratch,
                        PendingLists& pending, ChildKeys& keys) {
    return makeChildrenKeyed<true>(ctx, position, scratch, pending, &keys);
}

// The list of child k, before it is searched.
inline void completeChild(const Position& position, Position* scratch, const PendingLists& pending,
                          int k) {
    rebuildList(position, scratch[k], pending.index[k], position.emptyCount - 1, pending.moves[k]);
}

// Every child complete, with the square it was made by in `move`.
inline int makeRootChildren(SearchContext& ctx, const Position& position, Position* scratch) {
    PendingLists pending;
    const int m = makeChildren(ctx, position, scratch, pending);
    for (int k = 0; k < m; ++k) {
        completeChild(position, scratch, pending, k);
        scratch[k].move = uint8_t(position.empties[pending.index[k]] & SQUARE_MASK);
    }
    return m;
}

// The child with the smallest key; among equal keys the one furthest along the list.
inline int smallestChild(const Position* children, int m) {
    int k = m - 1, smallest = children[k].value;
    for (int j = m - 2; j >= 0; --j) {
        // Chosen by selects, not jumps: the keys come in no predictable order.
        const int v = children[j].value;
        const bool less = v < smallest;
        k = less ? j : k;
        smallest = less ? v : smallest;
    }
    return k;
}

// The value makeMoveEvaluated would store in a child, from the bitboards after the move, without
// writing the record. n: the child's empty squares; mp: the mover's mobility in the parent.
inline int childValue(Bits mover, Bits tomove, int moverColour, int n, int mp) {
    const Bits moves = legalMoves(tomove, mover);
    const EdgeWords e = edgeWordsFor(mover, tomove, moves);
    const Bits black = moverColour == BLACK ? mover : tomove;
    const Bits white = moverColour == BLACK ? tomove : mover;
    return evaluatePosition(n, opponent(moverColour), black, white, std::popcount(moves), mp, e,
                            std::popcount(black), std::popcount(white));
}

}  // namespace kelpo::detail
