// Making a move into a child record: flips, the new side's legal flags and mobility, and
// (makeMoveEvaluated) the static evaluation.
#pragma once

#include <bit>

#include "board/bitboard.h"
#include "board/evaluation.h"
#include "board/position.h"
#include "board/square_flips.h"

namespace kelpo {

namespace detail {

// Steps 1, 2, 4 and 5 shared by both routines; returns the side to move's legal squares.
inline Bits makeChild(const Position& parent, Position& child, int index, Bits& black,
                      Bits& white) {
    const int s = parent.empties[index] & SQUARE_MASK;
    const int mover = parent.sideToMove, opp = mover ^ 3;
    black = colourBits(parent.rows, BLACK);
    white = colourBits(parent.rows, WHITE);
    Bits& own = mover == BLACK ? black : white;
    Bits& other = mover == BLACK ? white : black;
    const Bits f = solverFlips(s, own, other);
    own ^= f | squareBit(s);
    other ^= f;
    storeRows(child.rows, black, white);

    const int n = parent.emptyCount - 1;
    const int flipped = std::popcount(f);
    child.emptyCount = uint8_t(n);
    child.sideToMove = uint8_t(opp);
    child.discCount[mover - 1] = uint8_t(parent.discCount[mover - 1] + flipped + 1);
    child.discCount[opp - 1] = uint8_t(parent.discCount[opp - 1] - flipped);

    const Bits moves = legalMoves(other, own);
    // The list without the played entry, in two runs so that neither loop branches.
    int count = 0;
    for (int i = 0; i < index; ++i) {
        const int sq = parent.empties[i] & SQUARE_MASK;
        const int legal = int((moves >> sq) & 1);
        child.empties[i] = uint8_t(sq | legal << 7);
        count += legal;
    }
    for (int i = index; i < n; ++i) {
        const int sq = parent.empties[i + 1] & SQUARE_MASK;
        const int legal = int((moves >> sq) & 1);
        child.empties[i] = uint8_t(sq | legal << 7);
        count += legal;
    }
    child.mobility[opp - 1] = uint8_t(count);
    return moves;
}

}  // namespace detail

// The entry at `index` must be a flagged legal move of the parent's side to move.
inline void makeMoveEvaluated(const Position& parent, Position& child, int index) {
    Bits black, white;
    const Bits moves = detail::makeChild(parent, child, index, black, white);
    const int mover = parent.sideToMove, tomove = mover ^ 3;
    const Bits moverBits = mover == BLACK ? black : white;
    const Bits tomoveBits = mover == BLACK ? white : black;
    const EdgeWords e = edgeWordsFor(moverBits, tomoveBits, moves);
    child.value =
        evaluatePosition(child.emptyCount, tomove, black, white, child.mobility[tomove - 1],
                         parent.mobility[mover - 1], e, child.discCount[0], child.discCount[1]);
}

inline void makeMove(const Position& parent, Position& child, int index) {
    Bits black, white;
    detail::makeChild(parent, child, index, black, white);
}

}  // namespace kelpo
