// The command table: every command code of the main zone table and the one handler that runs
// it. Codes below 2000 (menu pages, the cursor, typed coordinates) never get here: the input
// loop handles them.
#pragma once

#include <cstdint>
#include <span>

#include "base/command_codes.h"

namespace kelpo {

struct Session;

using CommandHandler = void (*)(Session& s, Command code);

struct CommandRow {
    Command first;
    int count;  // the codes first .. first + count - 1 share the handler
    CommandHandler handler;
};

std::span<const CommandRow> commandTable();

// Runs the handler of the code; 0 when the table has no row for it (and nothing ran).
int dispatchCommand(Session& s, Command code);

// The handlers, one file per menu they serve.
namespace commands {
// game_commands
void exitProgram(Session& s, Command code);
void stepGame(Session& s, Command code);  // 2011..2014
void newGame(Session& s, Command code);
void setGameMode(Session& s, Command code);
void nextLevel(Session& s, Command code);
void setLevel(Session& s, Command code);  // 2600, 2606..2615
void forcedPass(Session& s, Command code);
void playAtCursor(Session& s, Command code);  // 4101
void nothing(Session& s, Command code);       // 4102: Enter on the record sheet
void orientation(Session& s, Command code);   // 2440..2444
// analysis_commands
void analyse(Session& s, Command code);       // 2141..2146
void gameAnalysis(Session& s, Command code);  // 2153, 2155, 2430, 2051..2054, 2060..2079, 2446
// book_commands
void cutValue(Session& s, Command code);
void addToBook(Session& s, Command code);
void deleteBranch(Session& s, Command code);
void compactBook(Session& s, Command code);
// record_commands
void enterRecord(Session& s, Command code);
void runRecord(Session& s, Command code);
void clearRecordNumber(Session& s, Command code);
void typeRecordDigit(Session& s, Command code);
void loadFile(Session& s, Command code);
void parking(Session& s, Command code);
// setup_commands
void enterSetUp(Session& s, Command code);
void leaveSetUp(Session& s, Command code);
void cycleSquare(Session& s, Command code);
void setSquare(Session& s, Command code);
// database_commands
void database(Session& s, Command code);  // 3001..3069
void backToBoard(Session& s, Command code);
void rotateStrip(Session& s, Command code);  // 2445
// settings_commands
void help(Session& s, Command code);
void toggle(Session& s, Command code);  // 2120, 2130, 2160, 2450, 2480
void timeLimit(Session& s, Command code);
void clockSwitch(Session& s, Command code);
void sound(Session& s, Command code);
void language(Session& s, Command code);
// output_commands
void output(Session& s, Command code);  // 2340, 2350, 2360, 2381..2384
// link_commands
void link(Session& s, Command code);  // 2231, 2233
}  // namespace commands

}  // namespace kelpo
