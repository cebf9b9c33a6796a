// The serial link as the game uses it: the moves and passes played here go to the peer, and
// the farewell at the end.
#pragma once

#include "board/position.h"

namespace kelpo {

struct Session;

// Each does nothing while the link is off.
void sendLinkMove(Session& s, Square q);
void sendLinkPass(Session& s);
void sendLinkFarewell(Session& s);

}  // namespace kelpo
