// The main loop: one pass shows the game, lets the program move or waits for the user, and hands
// the command that came to the command table; it repeats until a command sets the screen mode
// to 0.
#pragma once

#include "base/command_codes.h"

namespace kelpo {

struct Session;

void runMainLoop(Session& s);
// One pass; the loop is this while the screen mode is not 0.
void mainLoopPass(Session& s);

// The wait of a pass: polls until a command of 2000 or more; the codes below are handled on
// the way. None when the run is to end (a script ended, a signal came): the screen mode is
// then 0 as after the exit question answered yes.
Command waitForCommand(Session& s);

}  // namespace kelpo
