// The handlers of the command table, one file per menu they serve. A handler of the codes from
// 2000 on runs after the wait; one of the codes below runs while the loop waits, and returns
// the command that ends the wait or None to wait on.
#pragma once

#include "base/command_codes.h"

namespace kelpo {

struct Session;

namespace commands {
// game_commands
void exitProgram(Session& s, Command code);
void stepGame(Session& s, Command code);  // 2011..2014
void newGame(Session& s, Command code);
void setGameMode(Session& s, Command code);
void nextLevel(Session& s, Command code);
void setLevel(Session& s, Command code);  // 2600, 2606..2615
void forcedPass(Session& s, Command code);
// 4101: the side to move plays the square under the cursor, or passes without moves.
void playAtCursor(Session& s, Command code);
void nothing(Session& s, Command code);      // 4102: Enter on the record sheet
void orientation(Session& s, Command code);  // 2440..2444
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

// input_commands: the menu pages, the board cursor and the coordinates typed one key at a
// time. None: a page shown while its modifier is held goes back to the first page on release.
Command releasePage(Session& s, Command code);
Command holdPage(Session& s, Command code);    // 1002..1004
Command pickPage(Session& s, Command code);    // 1011..1014
Command moveCursor(Session& s, Command code);  // 1021..1024
// '1'..'8' a row, 'A'..'H' a column; the second of the two plays the square.
Command typeRow(Session& s, Command code);
Command typeColumn(Session& s, Command code);
}  // namespace commands

}  // namespace kelpo
