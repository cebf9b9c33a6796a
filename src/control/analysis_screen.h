// The game-analysis screen: the strip of twenty boards over the game, moving through it, and
// the backward analysis of its end drawn as a list beside the strip.
#pragma once

#include "base/command_codes.h"

namespace kelpo {

struct Session;

void enterAnalysisScreen(Session& s);
// 2051..2054 and 2060..2079.
void moveInAnalysisStrip(Session& s, Command code);
// 2446: the strip and the main board turn.
void rotateAnalysisStrip(Session& s);
// 2153 (win/loss/draw) and 2155 (exact).
void analyseGameOnScreen(Session& s, Command code);
// The completed rows of the table, drawn again in the list area.
void drawAnalysisRows(Session& s);

}  // namespace kelpo
