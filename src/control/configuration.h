// "K5Config.Dat": the settings and the whole game in play, a fixed 6646-byte image.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "control/game_control.h"

namespace kelpo {

constexpr int CONFIG_SIZE = 6646;
constexpr const char* CONFIG_FILE_NAME = "K5Config.Dat";

std::array<uint8_t, CONFIG_SIZE> encodeConfiguration(const GameControl& control,
                                                     const GameState& game,
                                                     const ClockTimes& clocks);

// Reads the fields the bytes hold whole, in file order, over what the records hold; the rest
// keep their values. A value out of its range gives the field its default, a damaged game the
// new game; positions whose counts disagree with their discs are recounted.
void decodeConfiguration(std::span<const uint8_t> bytes, GameControl& control, GameState& game,
                         ClockTimes& clocks);

// 1 when the file was read; 0 when it cannot be opened (the program's first run).
int readConfiguration(const char* fileName, GameControl& control, GameState& game,
                      ClockTimes& clocks);
// Written to a temporary file and renamed into place; 1 on success, 0 (nothing changed) else.
int writeConfiguration(const char* fileName, const GameControl& control, const GameState& game,
                       const ClockTimes& clocks);

}  // namespace kelpo
