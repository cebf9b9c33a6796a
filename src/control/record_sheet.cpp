/*
 * Converts between move numbers written on squares and the game's move list. Both directions use
 * the same offset: number n belongs to list index n minus firstMoveNumber, so a sheet can begin in
 * mid-game. The array is indexed by board square; only nextRecordCell works in view cells and maps
 * them through the orientation.
 */
#include "control/record_sheet.h"

#include "board/position_helpers.h"
#include "board/symmetry.h"

namespace kelpo {
namespace {

// Counts the squares themselves, so it does not depend on emptyCount being up to date.
int emptySquares(const Position& p) {
    int n = 0;
    for (int s = 0; s < 64; ++s) n += squareContent(p, s) == EMPTY;
    return n;
}

}  // namespace

// A start with 20 discs has 44 empty squares, so its first move is number 17. The lower limit
// matters only with more than 60 empty.
int firstMoveNumber(const Position& start) {
    const int f = 61 - emptySquares(start);
    return f < 1 ? 1 : f;
}

void fillRecordSheet(std::array<uint8_t, 64>& numbers, const GameState& game) {
    const int first = firstMoveNumber(game.stack[0]);
    if (first >= 61) return;
    numbers.fill(0);
    for (int j = 0; j < game.currentIndex && j < MOVE_LIST_SIZE; ++j) {
        const int s = game.moveList[j];
        if (s >= 0 && s < 64 && j + first <= 60) numbers[s] = uint8_t(j + first);
    }
}

void clearRecordNumber(std::array<uint8_t, 64>& numbers, const Position& start, Square s) {
    if (s >= 0 && s < 64 && squareContent(start, s) == EMPTY) numbers[s] = 0;
}

bool typeRecordDigit(std::array<uint8_t, 64>& numbers, const Position& start, Square s, int digit) {
    if (s < 0 || s > 63 || digit < 0 || digit > 9 || squareContent(start, s) != EMPTY) return false;
    const int old = numbers[s];
    // The last digit shifts left: 3 then 4 gives 34, and a further 5 gives 45. After 6, a 5 would
    // make 65 and is refused, leaving the 6.
    const int typed = (old % 10) * 10 + digit;
    if (typed > 60) return false;
    numbers[s] = uint8_t(typed);
    return (old < 10 && typed >= 10) || typed == 7 || typed == 8 || typed == 9;
}

int nextRecordCell(const Position& start, int view, int cell) {
    for (int i = 1; i <= 64; ++i) {
        const int next = (cell + i) % 64;
        if (squareContent(start, applySymmetry(view, next)) == EMPTY) return next;
    }
    return cell;
}

// With first number 17, a 19 on square 20 sets moveList[2] to 20. Numbers absent from the sheet
// leave -1 in their place.
int runRecordSheet(const std::array<uint8_t, 64>& numbers, GameState& game) {
    const int first = firstMoveNumber(game.stack[0]);
    game.moveList.fill(-1);
    // The higher square wins when two carry the same number.
    for (int s = 0; s < 64; ++s) {
        const int c = numbers[s];
        if (c != 0 && c >= first && c - first < MOVE_LIST_SIZE)
            game.moveList[c - first] = int16_t(s);
    }
    rebuildPosition(game.stack[0]);
    int lastMove = -1;
    game.currentIndex = int16_t(replayMoves(game.stack, game.moveList, 0, lastMove));
    return lastMove;
}

}  // namespace kelpo
