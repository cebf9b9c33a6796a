/*
 * Keeps whole games aside and turns each slot into a fixed-size record and back. parkingCommand
 * picks a slot, whose inUse flag then decides whether parkGame fills it or retrieveGame empties
 * it. Retrieval copies back the start, the moves, the texts and the clocks, and replays the moves
 * to recover the positions between; the stored current rows are checked on decoding but not used
 * for this. Encoding and decoding must go through the fields in the same order.
 */
#include "control/parking_slot.h"

#include <algorithm>
#include <cstring>

#include "base/byte_fields.h"
#include "board/position_helpers.h"

namespace kelpo {

void encodeParkingSlot(const ParkingSlot& slot, std::span<uint8_t, PARKING_SLOT_SIZE> out) {
    FieldWriter w{out};
    w.i16(slot.inUse);
    w.bytes(slot.startRows);
    w.i16(slot.startSide);
    w.i16(slot.currentIndex);
    for (int8_t m : slot.moves) w.u8(uint8_t(m));
    w.bytes(slot.currentRows);
    w.text(slot.notesText);
    w.text(slot.blackName);
    w.text(slot.whiteName);
    for (int32_t t : slot.clocks.limit) w.i32(t);
    for (int32_t t : slot.clocks.remaining) w.i32(t);
}

ParkingSlot decodeParkingSlot(std::span<const uint8_t, PARKING_SLOT_SIZE> in) {
    FieldReader r{in};
    ParkingSlot slot;
    r.i16(slot.inUse);
    r.bytes(slot.startRows);
    r.i16(slot.startSide);
    r.i16(slot.currentIndex);
    for (int8_t& m : slot.moves) {
        uint8_t b = 0;
        r.u8(b);
        m = int8_t(b);
        // A byte of 200 reads as -56 and becomes -1; a bad move alone does not cost the slot.
        if (m < -1 || m > 63) m = -1;
    }
    r.bytes(slot.currentRows);
    r.text(slot.notesText);
    r.text(slot.blackName);
    r.text(slot.whiteName);
    for (int32_t& t : slot.clocks.limit) r.i32(t);
    for (int32_t& t : slot.clocks.remaining) r.i32(t);
    // One failed test gives up the whole slot, texts and clocks included, so parkingCommand never
    // retrieves a game from a half-valid record.
    const bool sound = slot.inUse == 1 && rowsAreSound(slot.startRows.data()) &&
                       rowsAreSound(slot.currentRows.data()) &&
                       (slot.startSide == BLACK || slot.startSide == WHITE) &&
                       slot.currentIndex >= 0 && slot.currentIndex <= 60;
    return sound ? slot : ParkingSlot{};
}

void parkGame(ParkingSlot& slot, const GameState& game, const GameControl& control,
              const ClockTimes& clocks) {
    const Position& start = game.stack[0];
    const int current = std::clamp<int>(game.currentIndex, 0, 60);
    slot.inUse = 1;
    std::memcpy(slot.startRows.data(), start.rows, 16);
    slot.startSide = start.sideToMove;
    slot.currentIndex = int16_t(current);
    for (int j = 0; j < 60; ++j) slot.moves[j] = int8_t(game.moveList[j]);
    std::memcpy(slot.currentRows.data(), game.stack[current].rows, 16);
    slot.notesText = control.notesText;
    slot.blackName = control.blackName;
    slot.whiteName = control.whiteName;
    slot.clocks = clocks;
}

void retrieveGame(ParkingSlot& slot, GameState& game, GameControl& control, ClockTimes& clocks) {
    Position& start = game.stack[0];
    std::memcpy(start.rows, slot.startRows.data(), 16);
    start.sideToMove = uint8_t(slot.startSide);
    for (int j = 0; j < 60; ++j) game.moveList[j] = slot.moves[j];
    game.moveList[60] = -1;
    control.notesText = slot.notesText;
    control.blackName = slot.blackName;
    control.whiteName = slot.whiteName;
    // Setting a limit also sets the time left to it; then the time left as it was.
    clocks.limit = slot.clocks.limit;
    clocks.remaining = slot.clocks.remaining;
    // Only the rows and the side were copied; the rest of the position must be worked out from
    // them before the replay builds on it.
    rebuildPosition(start);
    int lastMove = -1;
    const int reached = replayMoves(game.stack, game.moveList, 0, lastMove);
    // The stored list may go on past the parked index. Parked at 30, a replay that reaches 45
    // still returns to 30, while one that stops at 20 gives 20.
    game.currentIndex = int16_t(std::min<int>(slot.currentIndex, reached));
    slot.inUse = 0;
}

int parkingCommand(Command c, ScreenMode screen, GameState& game, GameControl& control,
                   ClockTimes& clocks) {
    // Stays -1 when no slot suits, as when parking with all slots in use.
    int k = -1;
    if (c == Command::ParkGame) {
        for (int i = 0; i < PARKING_SLOTS && k < 0; ++i)
            if (!game.parking[i].inUse) k = i;
    } else if (c == Command::RetrieveGame) {
        for (int i = PARKING_SLOTS - 1; i >= 0 && k < 0; --i)
            if (game.parking[i].inUse) k = i;
    } else if (inRun(c, Command::ParkingSlot, PARKING_SLOTS)) {
        k = c - Command::ParkingSlot;
    }
    if (k < 0) return -1;
    ParkingSlot& slot = game.parking[k];
    if (!slot.inUse) {
        parkGame(slot, game, control, clocks);
    } else {
        if (screen != ScreenMode::Board) return -1;
        retrieveGame(slot, game, control, clocks);
    }
    return k;
}

}  // namespace kelpo
