// The analysis driver: iterative deepening over the root moves, then the win/loss/draw and exact
// endgame phases, with the results written on the board while it runs.
#pragma once

#include <cstdint>
#include <span>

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

// records: the analysed position first, then the records that receive the children and serve
// the searches below; nothing outside them is written. When they run out the search stops
// (STOP_NO_ROOM) and its result is no result. bestMove, value (in: the value the exact phase
// must beat) and reply as the callers expect them; the side to move must have a legal move.
void analysePosition(SearchContext& ctx, std::span<Position> records, AnalysisMode mode, int depth,
                     int16_t& bestMove, int16_t& value, int16_t& reply);

// The win/loss/draw and exact modes (3 to 6) are offered up to this many empty squares: beyond
// it their search neither fits the position stack nor ends in any useful time.
constexpr int ENDGAME_MODE_MOST_EMPTIES = 34;
bool analysisModeAllowed(AnalysisMode mode, int empties);

// The deepest midgame iteration of modes 3 to 7 for a number of empty squares.
int analysisDepth(AnalysisMode mode, int empties, int depth);

}  // namespace kelpo
