// The menu's latched buttons and its redraw: what a command changes in the menu is shown by
// these, from the handlers, the pass refresh and the start-up alike.
#pragma once

namespace kelpo {

struct Session;

// The game-mode, clock and level buttons latched as the game control says.
void showGameModeButtons(Session& s);
void showClockButton(Session& s);
void showLevelButtons(Session& s);
// Every live button drawn again at the next poll (a new page, a new screen).
void redrawMenu(Session& s);

}  // namespace kelpo
