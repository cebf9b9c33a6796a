// The command table: every command code of the main zone table and the one handler that runs
// it. Codes below 2000 (menu pages, the cursor, typed coordinates) never get here: the input
// loop handles them.
#pragma once

#include <cstdint>
#include <span>

namespace kelpo {

struct Session;

using CommandHandler = void (*)(Session& s, int16_t code);

struct CommandRow {
    int16_t first, last;  // the codes first..last share the handler
    CommandHandler handler;
};

std::span<const CommandRow> commandTable();

// Runs the handler of the code; 0 when the table has no row for it (and nothing ran).
int dispatchCommand(Session& s, int16_t code);

// The handlers, one file per menu they serve.
namespace commands {
// game_commands
void exitProgram(Session& s, int16_t code);
void stepGame(Session& s, int16_t code);  // 2011..2014
void newGame(Session& s, int16_t code);
void setGameMode(Session& s, int16_t code);
void nextLevel(Session& s, int16_t code);
void setLevel(Session& s, int16_t code);  // 2600, 2606..2615
void forcedPass(Session& s, int16_t code);
void playAtCursor(Session& s, int16_t code);  // 4101
void nothing(Session& s, int16_t code);       // 4102: Enter on the record sheet
void orientation(Session& s, int16_t code);   // 2440..2444
// analysis_commands
void analyse(Session& s, int16_t code);  // 2141..2146
void gameAnalysis(Session& s, int16_t code);  // 2153, 2155, 2430, 2051..2054, 2060..2079, 2446
// book_commands
void cutValue(Session& s, int16_t code);
void addToBook(Session& s, int16_t code);
void deleteBranch(Session& s, int16_t code);
void compactBook(Session& s, int16_t code);
// record_commands
void enterRecord(Session& s, int16_t code);
void runRecord(Session& s, int16_t code);
void clearRecordNumber(Session& s, int16_t code);
void typeRecordDigit(Session& s, int16_t code);
void loadFile(Session& s, int16_t code);
void parking(Session& s, int16_t code);
// setup_commands
void enterSetUp(Session& s, int16_t code);
void leaveSetUp(Session& s, int16_t code);
void cycleSquare(Session& s, int16_t code);
void setSquare(Session& s, int16_t code);
// database_commands
void database(Session& s, int16_t code);  // 3001..3069
void backToBoard(Session& s, int16_t code);
void rotateStrip(Session& s, int16_t code);  // 2445
// settings_commands
void help(Session& s, int16_t code);
void toggle(Session& s, int16_t code);  // 2120, 2130, 2160, 2450, 2480
void timeLimit(Session& s, int16_t code);
void clockSwitch(Session& s, int16_t code);
void sound(Session& s, int16_t code);
void language(Session& s, int16_t code);
// output_commands
void output(Session& s, int16_t code);  // 2340, 2350, 2360, 2381..2384
// link_commands
void link(Session& s, int16_t code);  // 2231, 2233
}  // namespace commands

}  // namespace kelpo
