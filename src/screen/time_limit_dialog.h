// The dialog that sets a colour's time limit in whole minutes.
#pragma once

#include "devices/game_clocks.h"
#include "screen/screen.h"

namespace kelpo {

// side 1 black, 2 white. Starts from the clock's limit in whole minutes (truncated); Up and Down
// step it within 1..99 (a limit under a minute shows 0 and only goes up); Enter sets the limit
// and the time left to it, Esc changes nothing. No window, no change.
void editTimeLimit(Screen& s, GameClocks& clocks, int side);

}  // namespace kelpo
