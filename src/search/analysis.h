// The analysis driver: iterative deepening over the root moves, then the win/loss/draw and exact
// endgame phases, with the results written on the board while it runs.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/search_context.h"

namespace kelpo {

enum class AnalysisMode : int {
    BestValue = 1,
    AllValues = 2,
    WinLossDraw = 3,
    AllWinLossDraw = 4,
    BestEndgame = 5,
    AllEndgames = 6,
    TimedMove = 7,
};

constexpr int ANALYSIS_START_VALUE = -29999;

// position: the first record of a stack whose following records receive the children and
// serve the searches below. bestMove, value (in: the value the exact phase must beat) and
// reply as the callers expect them; the side to move must have a legal move.
void analysePosition(SearchContext& ctx, Position* position, AnalysisMode mode, int depth,
                     int16_t& bestMove, int16_t& value, int16_t& reply);

// The deepest midgame iteration of modes 3 to 7 for a number of empty squares.
int analysisDepth(AnalysisMode mode, int empties, int depth);

}  // namespace kelpo
