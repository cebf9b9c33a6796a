// The database screen's side of the pass (its step at the end), of the start and of the end.
#pragma once

namespace kelpo {

struct Session;

// The browser's request of this pass (dbRequest above 0 on the database screen): the game
// found is loaded, replayed and shown in the strip.
void databaseStep(Session& s);
// The browser itself: open (request 0) at start-up, close (request 9) at shutdown.
void openDatabase(Session& s);
void closeDatabase(Session& s);

}  // namespace kelpo
