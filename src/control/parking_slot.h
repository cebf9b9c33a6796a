// Parking slots: six whole games kept aside, in the configuration file.
#pragma once

#include <cstdint>
#include <span>

#include "base/command_codes.h"
#include "control/game_control.h"
#include "screen/screen_mode.h"

namespace kelpo {

constexpr int PARKING_SLOT_SIZE = 186;

void encodeParkingSlot(const ParkingSlot& slot, std::span<uint8_t, PARKING_SLOT_SIZE> out);
// A slot that is damaged (flag, boards, side or index out of range) comes back free; moves out
// of range become -1 and texts are terminated.
ParkingSlot decodeParkingSlot(std::span<const uint8_t, PARKING_SLOT_SIZE> in);

// Stores the game into the slot and marks it in use.
void parkGame(ParkingSlot& slot, const GameState& game, const GameControl& control,
              const ClockTimes& clocks);
// Brings the slot's game back, replays its moves and frees the slot.
void retrieveGame(ParkingSlot& slot, GameState& game, GameControl& control, ClockTimes& clocks);

// The parking commands: ParkGame the first free slot, RetrieveGame the last used one, or slot
// c - ParkingSlot. A used slot is retrieved only when `screen` is the board. Returns the slot acted
// on, or -1.
int parkingCommand(Command c, ScreenMode screen, GameState& game, GameControl& control,
                   ClockTimes& clocks);

}  // namespace kelpo
