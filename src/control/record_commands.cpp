// The record sheet, loading a game file and the parking slots.
#include "control/handlers.h"

#include "archive/name_dialog.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "board/tables.h"
#include "control/dialogs.h"
#include "control/menu_buttons.h"
#include "control/parking_slot.h"
#include "control/position_file.h"
#include "control/record_sheet.h"
#include "control/session.h"
#include "screen/yes_no_dialog.h"

namespace kelpo::commands {

void enterRecord(Session& s, Command) {
    s.screenMode = ScreenMode::Record;
    redrawMenu(s);
    setDisplayCells(s.displays, STALE_CELL);
    fillRecordSheet(s.recordNumbers, *s.game);
}

void runRecord(Session& s, Command) {
    s.screenMode = ScreenMode::Board;
    redrawMenu(s);
    setDisplayCells(s.displays, STALE_CELL);
    const int last = runRecordSheet(s.recordNumbers, *s.game);
    if (last >= 0) s.cursorToSquare(last);
}

void clearRecordNumber(Session& s, Command) {
    kelpo::clearRecordNumber(s.recordNumbers, s.game->stack[0], s.cursorSquare());
}

void typeRecordDigit(Session& s, Command code) {
    GameControl& c = s.control;
    const Position& start = s.game->stack[0];
    if (!kelpo::typeRecordDigit(s.recordNumbers, start, s.cursorSquare(),
                                code - Command::RecordDigit))
        return;
    const int cell = nextRecordCell(start, s.orientation(), c.cursor.row * 8 + c.cursor.column);
    c.cursor.row = int16_t(cell / 8);
    c.cursor.column = int16_t(cell % 8);
}

void loadFile(Session& s, Command) {
    // The file dialog needs the room of the evaluation row table; the pass rebuilds it.
    releaseNeighbourCounts();
    std::array<char, 64> name{};
    setText(name, s.control.fileDirectory.data());
    if (chooseName(s.screen, name, NameKind::LoadFile, programDialogSetup(s)) != 1) return;
    // A file that cannot be read leaves the game as it was.
    if (!canReadFile(name.data())) return;
    startNewGame(s);
    setDisplayCells(s.displays, STALE_CELL);
    ClockTimes times = clockTimesOf(s.clocks);
    loadPositionFile(name.data(), *s.game, s.control, times);
    s.clocks.resetClocks();
}

void parking(Session& s, Command code) {
    ClockTimes times = clockTimesOf(s.clocks);
    const int k = parkingCommand(code, s.screenMode, *s.game, s.control, times);
    if (k < 0) return;
    // The in-use flag flips: a slot free now was just retrieved.
    if (!s.game->parking[size_t(k)].inUse) {
        setClockTimes(s.clocks, times);
        setDisplayCells(s.displays, STALE_CELL);
    }
    showParkingSlot(s, k);
}

}  // namespace kelpo::commands
