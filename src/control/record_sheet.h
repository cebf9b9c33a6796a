// The record sheet: move numbers written on the squares of the starting position, run into the
// move list.
#pragma once

#include <array>
#include <cstdint>

#include "control/game_control.h"

namespace kelpo {

// 61 minus the empty squares of the starting position, at least 1.
int firstMoveNumber(const Position& start);

// Fills the sheet from the moves played so far; leaves it as it is when the start has no
// empty square left to number.
void fillRecordSheet(std::array<uint8_t, 64>& numbers, const GameState& game);

// Delete on the square: its number goes when the square is empty at the start.
void clearRecordNumber(std::array<uint8_t, 64>& numbers, const Position& start, Square s);
// A digit typed on the square; true when the cursor should move on (a two-digit number was
// completed, or a digit that cannot start one).
bool typeRecordDigit(std::array<uint8_t, 64>& numbers, const Position& start, Square s, int digit);
// The next view cell after `cell` (wrapping) whose square is empty at the start; `cell` itself
// when there is none.
int nextRecordCell(const Position& start, int view, int cell);

// Runs the sheet into the move list and replays it from the start; returns the last square
// played, -1 when none. Numbers below the first move number have no place and are ignored.
int runRecordSheet(const std::array<uint8_t, 64>& numbers, GameState& game);

}  // namespace kelpo
