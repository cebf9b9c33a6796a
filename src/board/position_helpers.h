// Whole-position operations of the game: squares, recounts, legal flags, playing and replaying.
#pragma once

#include "board/position.h"

namespace kelpo {

int squareContent(const Position& p, Square s);
void setSquareContent(Position& p, Square s, int content);
// Rebuilds the counts and the list from the rows. A board with more than 60 empty squares does
// not fit the list: the list then stops at 60 entries and the result is 0 (callers refuse it).
int recountPosition(Position& p);
int markLegalMoves(Position& p, int colour);
int playSquare(const Position& p, Position& next, Square s);
void resetGameState(PositionStack& stack, MoveList& moveList);
int replayMoves(PositionStack& stack, const MoveList& moveList, int from, int& lastMove);

// recountPosition, then the flags for the colour not to move, then for the side to move.
int rebuildPosition(Position& p);
// No square holds both colours.
inline bool rowsAreSound(const uint8_t* rows) {
    for (int r = 0; r < 8; ++r)
        if (rows[2 * r] & rows[2 * r + 1]) return false;
    return true;
}

// Disc margin of a finished game for colour c; empty squares count for nobody.
inline int finalMargin(const Position& p, int colour) {
    return discsOf(p, colour) - discsOf(p, opponent(colour));
}

}  // namespace kelpo
