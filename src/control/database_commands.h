// The database screen's side of the main loop: its step at the end of a pass and the strips
// of small boards.
#pragma once

namespace kelpo {

struct Session;

// The browser's request of this pass (dbRequest above 0 on the database screen): the game
// found is loaded, replayed and shown in the strip.
void databaseStep(Session& s);
// The strip screens' boards and labels, refreshed each pass.
void refreshStripScreen(Session& s);
// The browser itself: open (request 0) at start-up, close (request 9) at shutdown.
void openDatabase(Session& s);
void closeDatabase(Session& s);

}  // namespace kelpo
