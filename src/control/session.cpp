/*
 * Wires the session's devices together and holds the helpers that commands share for the cursor,
 * clocks, new games and picture buttons. Board squares and cursor cells are converted through the
 * main board's orientation, so the cursor must be set again from its square if that changes. The
 * drawing helpers read the session's state and do not alter the game; startNewGame is the one that
 * resets it.
 */
#include "control/session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/symmetry.h"
#include "devices/speaker_sounds.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/panels.h"
#include "screen/pcx.h"
#include "screen/zone_tables.h"

namespace kelpo {

// The clocks receive pointers to searchKeyboard, clockView and control.soundEnabled, so those
// members must stay declared before clocks.
Session::Session(Platform& machine)
    : platform(machine),
      screen(machine),
      clockView(screen),
      clocks(ClockDevices{machine.ticks(), &searchKeyboard, machine.mouse(), machine.speaker(),
                          &clockView, &control.soundEnabled}),
      zones(mainZones.data()) {
    // Set in the body because helpPopup is constructed after screen.
    screen.help = &helpPopup;
}

void Session::redrawClocks() {
    clocks.redrawClock[1] = clocks.redrawClock[2] = 1;
    clocks.redrawSearchTime = 1;
    clocks.drawClocks();
}

void Session::tune(int n) {
    if (control.soundEnabled) playTune(platform.speaker(), n);
}

Square Session::cursorSquare() const {
    return applySymmetry(orientation(), control.cursor.row * 8 + control.cursor.column);
}

// Uses the same mapping call as cursorSquare, so the two undo each other only while each
// orientation's mapping is its own inverse.
void Session::cursorToSquare(Square s) {
    const int v = applySymmetry(orientation(), s);
    control.cursor.row = int16_t(v / 8);
    control.cursor.column = int16_t(v % 8);
}

ClockTimes clockTimesOf(const GameClocks& clocks) {
    ClockTimes t;
    for (int c = 1; c <= 2; ++c) {
        t.limit[size_t(c - 1)] = clocks.clockLimit(c);
        t.remaining[size_t(c - 1)] = clocks.clockRemaining(c);
    }
    return t;
}

void setClockTimes(GameClocks& clocks, const ClockTimes& times) {
    clocks.setClockLimit(1, times.limit[0]);
    clocks.setClockLimit(2, times.limit[1]);
    clocks.setClockRemaining(1, times.remaining[0]);
    clocks.setClockRemaining(2, times.remaining[1]);
}

}  // namespace kelpo

namespace kelpo {

void Session::setActivityColours(int a, int b, int erase) {
    activityIndicator(screen, indicator, ActivityOp::ColourA, int16_t(a));
    activityIndicator(screen, indicator, ActivityOp::ColourB, int16_t(b));
    activityIndicator(screen, indicator, ActivityOp::EraseColour, int16_t(erase));
}

void Session::showPicture(const char* name, int x, int y, bool setPalette) {
    kelpo::showPicture(screen, name, x, y, setPalette);
}

// Names, notes and clocks are not touched here; loadFile resets the clocks itself. The displays
// are reset before the orientation boards are drawn from them.
void startNewGame(Session& s) {
    newGame(*s.game);
    s.gameAnalysis.count = 0;
    resetPlayDisplays(s.displays, s.control.cursor, s.legalMarks);
    activityIndicator(s.screen, s.indicator, ActivityOp::Reset);
    drawOrientationBoards(s);
}

void drawOrientationBoards(Session& s) {
    for (int k = 4; k >= 1; --k) drawBoardGrid(s.screen, s.displays[size_t(k)]);
}

void showSoundPicture(Session& s) {
    char name[16];
    // Gives K5Mask11 with sound on and K5Mask10 with it off.
    std::snprintf(name, sizeof name, "K5Mask1%d", s.control.soundEnabled ? 1 : 0);
    s.showPicture(name, 568, 424);
    setZoneLatched(s.zones, Command::Sound, s.control.soundEnabled);
}

// Call it after the slot has changed, since picture and button both follow inUse. An index out of
// range draws nothing.
void showParkingSlot(Session& s, int k) {
    if (k < 0 || k >= PARKING_SLOTS) return;
    const ParkingSlot& slot = s.game->parking[size_t(k)];
    drawSlotThumbnail(s.screen, slot.inUse != 0, slot.currentRows, k);
    setZoneLatched(s.zones, Command::ParkingSlot + k, slot.inUse);
}

}  // namespace kelpo
