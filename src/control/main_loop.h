// The main loop: one pass shows the game, lets the program move or waits for the user, and runs
// the command that came; it repeats until a command sets the screen mode to 0.
#pragma once

#include <cstdint>

namespace kelpo {

struct Session;

void runMainLoop(Session& s);
// One pass; the loop is this while the screen mode is not 0.
void mainLoopPass(Session& s);

// The input loop of a pass: polls until a code of 2000 or more; the codes below are handled
// on the way. 0 when the run is to end (a script ended, a signal came): the screen mode is then
// 0 as after the exit question answered yes.
int16_t waitForCommand(Session& s);

// The program's move in the board screen: 4101 with the cursor on the move, or 0 when it has
// no time left (the game then becomes human against human).
int16_t programMove(Session& s);

// Command 4101: the side to move plays the square under the cursor, or passes without moves.
void playMoveAtCursor(Session& s);

// Redraws of what the commands change: the board cursor, the game-mode, clock and level
// buttons, the whole menu.
void redrawCursor(Session& s);
void showGameModeButtons(Session& s);
void showClockButton(Session& s);
void showLevelButtons(Session& s);
void redrawMenu(Session& s);

}  // namespace kelpo
