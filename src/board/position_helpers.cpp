/*
 * Derives the empty-square list, disc counts, legal flags and mobility of a Position from its row
 * bytes, and plays moves by them. The rows are the source: recountPosition rebuilds the list and
 * markLegalMoves then flags its entries, so the order of the two matters. playSquare finds a move
 * by its flag, and replayMoves repeats these steps up the game's stack.
 */
#include "board/position_helpers.h"

#include <cstring>

#include "board/bitboard.h"
#include "board/move.h"

namespace kelpo {

void setStartRows(Position& p) {
    std::memset(p.rows, 0, sizeof p.rows);
    p.rows[6] = 0x10;  // row 4: black e4
    p.rows[7] = 0x08;  // white d4
    p.rows[8] = 0x08;  // row 5: black d5
    p.rows[9] = 0x10;  // white e5
}

int squareContent(const Position& p, Square s) {
    const int r = s >> 3, bit = s & 7;
    return 2 * ((p.rows[2 * r + 1] >> bit) & 1) + ((p.rows[2 * r] >> bit) & 1);
}

void setSquareContent(Position& p, Square s, int content) {
    const int r = s >> 3;
    const uint8_t m = uint8_t(1 << (s & 7));
    p.rows[2 * r] = uint8_t((p.rows[2 * r] & ~m) | ((content & 1) ? m : 0));
    p.rows[2 * r + 1] = uint8_t((p.rows[2 * r + 1] & ~m) | ((content & 2) ? m : 0));
}

int recountPosition(Position& p) {
    int empty = 0, black = 0, white = 0;
    for (int16_t s : squarePriority) {
        switch (squareContent(p, s)) {
            case 0:
                // Counting goes on past the 60 entries the list can hold, so that the result can
                // report the overflow.
                if (empty < 60) p.empties[empty] = uint8_t(s);
                ++empty;
                break;
            case 1:
                ++black;
                break;
            case 2:
                ++white;
                break;
            default:
                ++black;
                ++white;
                break;  // both bits set: not a well-formed board
        }
    }
    p.emptyCount = uint8_t(empty);
    p.discCount[0] = uint8_t(black);
    p.discCount[1] = uint8_t(white);
    return empty <= 60 ? 1 : 0;
}

// The list has one flag per square, so the flags belong to the colour marked last, while mobility
// keeps a count for each colour.
int markLegalMoves(Position& p, int colour) {
    const Bits own = colourBits(p.rows, colour), opp = colourBits(p.rows, opponent(colour));
    const Bits moves = legalMoves(own, opp);
    const int n = p.emptyCount <= 60 ? p.emptyCount : 60;
    int count = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int sq = p.empties[i] & SQUARE_MASK;
        const int legal = sq < 64 ? int((moves >> sq) & 1) : 0;
        p.empties[i] = uint8_t(sq | (legal << 7));
        count += legal;
    }
    p.mobility[colour - 1] = uint8_t(count);
    return count;
}

int playSquare(const Position& p, Position& next, Square s) {
    if (s < 0 || s > 63) return 0;
    const int n = p.emptyCount <= 60 ? p.emptyCount : 60;
    for (int i = n - 1; i >= 0; --i) {
        // One comparison tests square and flag together: square 19 is stored as 147 when legal and
        // as 19 when not.
        if (p.empties[i] == s + LEGAL_FLAG) {
            makeMoveEvaluated(p, next, i);
            return 1;
        }
    }
    return 0;
}

void resetGameState(PositionStack& stack, MoveList& moveList) {
    std::memset(stack[0].rows, 0, sizeof stack[0].rows);
    for (int i = 1; i < STACK_SIZE; ++i) stack[i] = stack[0];
    setStartRows(stack[0]);
    stack[0].sideToMove = BLACK;
    stack[0].value = 0;
    moveList.fill(-1);
}

int replayMoves(PositionStack& stack, const MoveList& moveList, int from, int& lastMove) {
    int a = from;
    int s = stack[a].sideToMove;
    // The game occupies stack entries 0..60 at most.
    while (a < MOVE_LIST_SIZE - 1) {
        if (mobilityOf(stack[a], s) != 0) {
            // An unused list entry of -1 is refused by playSquare and so ends the replay.
            if (!playSquare(stack[a], stack[a + 1], moveList[a])) break;
            lastMove = moveList[a];
            ++a;
            recountPosition(stack[a]);
            // The mover is marked first, so that the flags left behind are the next player's,
            // which the next playSquare reads.
            markLegalMoves(stack[a], s);
            s ^= 3;
            markLegalMoves(stack[a], s);
        } else if (mobilityOf(stack[a], opponent(s)) != 0) {
            // A pass stays on the same stack entry and uses up no move; only the flags and the
            // side to move change.
            s ^= 3;
            markLegalMoves(stack[a], s);
            stack[a].sideToMove = uint8_t(s);
        } else {
            break;
        }
    }
    return a;
}

int rebuildPosition(Position& p) {
    if (!recountPosition(p)) return 0;
    markLegalMoves(p, opponent(p.sideToMove));
    markLegalMoves(p, p.sideToMove);
    return 1;
}

}  // namespace kelpo
