// Game files read back: the notes, the two names and up to eight board rows with move numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/game_control.h"

namespace kelpo {

// Replaces the game by the one the text describes: a new game, the texts, the squares and the
// numbered moves of stack entry 0, the side to move from the number of discs; `currentIndex` 0.
void readPositionText(std::span<const uint8_t> text, GameState& game, GameControl& control);

// A game file is a few lines; what lies beyond this much of a file is never read.
constexpr std::size_t GAME_FILE_READ_MAX = std::size_t(1) << 20;

// The whole "load from file" step: 0 when the file cannot be opened, and then nothing changes;
// otherwise `fileDirectory` becomes the name's directory part and the clocks are reset.
int loadPositionFile(const char* fileName, GameState& game, GameControl& control,
                     ClockTimes& clocks);

}  // namespace kelpo
