// The per-square legality, flip and last-square routines, reached through tables by square.
#pragma once

#include <array>
#include <cstdint>

#include "board/evaluation.h"
#include "board/position.h"

namespace kelpo {

// Marks of playable edge squares, ORed in by the legality routines (read by the evaluation).
extern EdgeWords edgeWords;

using TestLegalFn = int (*)(const Position&, int colour);
using FlipDiscsFn = int (*)(uint8_t* rows, int colour);
using CountFlipsFn = int (*)(const uint8_t* rows, int colour);

// 1 when the empty square is a legal move for the colour; a legal edge square is marked in
// edgeWords.
extern const std::array<TestLegalFn, 64> testLegal;
// Turns the captured discs of a move on the empty square (not the new disc); returns how many.
extern const std::array<FlipDiscsFn, 64> flipDiscs;
// On a board whose only empty square is this one: the discs the colour would capture there.
// Reads only that colour's row bytes.
extern const std::array<CountFlipsFn, 64> countFlips;

}  // namespace kelpo
