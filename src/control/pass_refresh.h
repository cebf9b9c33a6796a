// What a pass of the main loop shows before it waits, and what it settles after the command:
// the counts, boards, status line, panels and texts of the position; then the tables a dialog
// released, the database's request and the auto-save.
#pragma once

namespace kelpo {

struct Session;

// The position of the pass recounted with its legal moves, and everything on the screen that
// shows it; the side to move is kept in the session for the commands of the pass.
void refreshPass(Session& s);
void finishPass(Session& s);

}  // namespace kelpo
