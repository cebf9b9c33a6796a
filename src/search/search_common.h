// Small pieces shared by the searches.
#pragma once

#include <bit>
#include <cstdint>

#include "board/bitboard.h"
#include "board/evaluation.h"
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

// Makes a child for every flagged entry, in list order; returns how many. A node whose
// children do not fit makes none, and the stop ends the search.
inline int makeChildren(SearchContext& ctx, const Position& position, Position* scratch,
                        bool setMove) {
    constexpr intptr_t MOST_CHILDREN = intptr_t(sizeof(Position::empties) * sizeof(Position));
    if (roomBytes(ctx, scratch) < MOST_CHILDREN && !roomForChildren(ctx, position, scratch))
        return 0;
    int m = 0;
    for (int i = 0; i < position.emptyCount; ++i) {
        if (!(position.empties[i] & LEGAL_FLAG)) continue;
        Position& child = scratch[m++];
        makeMoveEvaluated(position, child, i);
        if (setMove) child.move = uint8_t(position.empties[i] & SQUARE_MASK);
    }
    ctx.nodes += uint64_t(m);
    return m;
}

// The child with the smallest key; among equal keys the one furthest along the list.
inline int smallestChild(const Position* children, int m) {
    int k = m - 1;
    for (int j = m - 2; j >= 0; --j)
        if (children[j].value < children[k].value) k = j;
    return k;
}

// The value makeMoveEvaluated would store in a child, from the bitboards after the move, without
// writing the record. n: the child's empty squares; mp: the mover's mobility in the parent.
inline int childValue(Bits mover, Bits tomove, int moverColour, int n, int mp) {
    const Bits moves = legalMoves(tomove, mover);
    const EdgeWords e = edgeWordsFor(mover, tomove, moves);
    const Bits black = moverColour == BLACK ? mover : tomove;
    const Bits white = moverColour == BLACK ? tomove : mover;
    return evaluatePosition(n, moverColour ^ 3, black, white, std::popcount(moves), mp, e,
                            std::popcount(black), std::popcount(white));
}

}  // namespace kelpo::detail
