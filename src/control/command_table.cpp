/*
 * Maps command codes to handlers through two tables of code runs, each searched from the top until
 * a run holds the code. While the main loop waits, takeWaitingCode lets page, cursor and typed-key
 * codes act at once and passes on those that end the wait; dispatchCommand then runs the command
 * itself. A click on a board square goes through dispatchCommand twice, the second time as the
 * current screen's action.
 */
#include "control/command_table.h"

#include <array>

#include "control/handlers.h"
#include "control/session.h"
#include "screen/screen_mode.h"

namespace kelpo {

namespace {
using namespace commands;

// A click on a square of the main board puts the cursor there, and is then what Enter is on
// that screen.
void clickSquare(Session& s, Command code) {
    // The row for BoardSquare covers 64 codes, so cell is 0 to 63; cell 19 gives row 2, column 3.
    // The cursor must be set before the dispatch, because the action works on the cursor's square.
    const int cell = code - Command::BoardSquare;
    s.control.cursor.row = int16_t(cell / 8);
    s.control.cursor.column = int16_t(cell % 8);
    dispatchCommand(s, Command::ScreenAction + modeBit(s.screenMode));
}

// The array size has to follow the rows: too small does not compile, too large adds empty rows
// with a null handler. Level has two runs, for level 0 and levels 6 to 15, the same values
// decodeConfiguration accepts. Names with commands:: pick the handler where kelpo has a function
// of that name too.
constexpr std::array<CommandRow, 59> TABLE = {{
    {Command::Exit, 1, exitProgram},
    {Command::ToStart, 4, stepGame},
    {Command::StripStart, 4, gameAnalysis},
    {Command::StripBoard, 20, gameAnalysis},
    {Command::Help, 1, help},
    {Command::NewGame, 1, commands::newGame},
    {Command::LegalMoves, 1, toggle},
    {Command::BookMoves, 1, toggle},
    {Command::BestValue, 6, analyse},
    {Command::GameAnalysisWinLossDraw, 1, gameAnalysis},
    {Command::GameAnalysisEndgame, 1, gameAnalysis},
    {Command::ShowReplies, 1, toggle},
    {Command::HumanHuman, 1, setGameMode},
    {Command::ProgramHuman, 1, setGameMode},
    {Command::HumanProgram, 1, setGameMode},
    {Command::ProgramProgram, 1, setGameMode},
    {Command::NextLevel, 1, nextLevel},
    {Command::ForcedPass, 1, forcedPass},
    {Command::SerialLink, 1, link},
    {Command::SerialParameters, 1, link},
    {Command::BlackTimeLimit, 2, timeLimit},
    {Command::StartStopClock, 1, clockSwitch},
    {Command::Sound, 1, sound},
    {Command::CreateRecord, 1, enterRecord},
    {Command::RunRecord, 1, runRecord},
    {Command::CreateSetUp, 1, enterSetUp},
    {Command::UseSetUp, 1, leaveSetUp},
    {Command::LoadFile, 1, loadFile},
    {Command::OutputType, 1, output},
    {Command::SavePicture, 1, output},
    {Command::SaveListing, 1, output},
    {Command::ParkGame, 8, parking},
    {Command::OpeningByName, 4, output},
    {Command::BackToBoard, 1, backToBoard},
    {Command::AnalysisScreen, 1, gameAnalysis},
    {Command::NextOrientation, 5, orientation},
    {Command::RotateDatabaseStrip, 1, rotateStrip},
    {Command::RotateAnalysisStrip, 1, gameAnalysis},
    {Command::RandomPlay, 1, toggle},
    {Command::CutValue, 1, cutValue},
    {Command::AddToBook, 1, addToBook},
    {Command::DeleteBranch, 1, deleteBranch},
    {Command::CompactBook, 1, commands::compactBook},
    {Command::AutoSave, 1, toggle},
    {Command::Language, 1, language},
    {Command::Level, 1, setLevel},
    {Command::Level + 6, 10, setLevel},
    {Command::DatabaseScreen, 7, database},
    {Command::OpeningFilter, 3, database},
    {Command::DatabaseLine, 16, database},
    {Command::DatabaseBack, 2, database},
    {Command::DatabaseBoard, 10, database},
    {Command::BoardSquare, 64, clickSquare},
    {Command::PlayMove, 1, playAtCursor},
    {Command::RecordEnter, 1, nothing},
    {Command::CycleSquare, 1, cycleSquare},
    {Command::SetEmpty, 3, setSquare},
    {Command::ClearNumber, 1, commands::clearRecordNumber},
    {Command::RecordDigit, 10, commands::typeRecordDigit},
}};

// None has a row of its own, so releasePage runs when a poll brings no code. The typed keys cover
// '1' to '8' for rows and 'A' to 'H' for columns.
constexpr std::array<WaitingRow, 6> WAITING = {{
    {Command::None, 1, releasePage},
    {Command::ShiftHeld, 3, holdPage},
    {Command::PagePlain, 4, pickPage},
    {Command::CursorUp, 4, moveCursor},
    {Command::TypedKey + '1', 8, typeRow},
    {Command::TypedKey + 'A', 8, typeColumn},
}};
}  // namespace

std::span<const CommandRow> commandTable() {
    return TABLE;
}

int dispatchCommand(Session& s, Command code) {
    for (const CommandRow& row : TABLE)
        if (inRun(code, row.first, row.count)) {
            row.handler(s, code);
            return 1;
        }
    return 0;
}

std::span<const WaitingRow> waitingTable() {
    return WAITING;
}

Command takeWaitingCode(Session& s, Command code) {
    // This test comes before the search, so a code from Exit on never reaches a waiting handler.
    if (code >= Command::Exit) return code;
    for (const WaitingRow& row : WAITING)
        if (inRun(code, row.first, row.count)) return row.handler(s, code);
    return Command::None;
}

}  // namespace kelpo
