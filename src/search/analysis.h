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

// What an analysis found: the best move, its value and the reply it expects (a square, -1 for a
// pass, -2 for none).
struct AnalysisResult {
    int16_t bestMove = 0;
    int16_t value = ANALYSIS_START_VALUE;
    int16_t reply = -2;
};

// records: the analysed position first, then the records that receive the children and serve
// the searches below; nothing outside them is written. When they run out the search stops
// (STOP_NO_ROOM) and its result is no result: move 0, `valueIn`, reply -2. `valueIn` is the
// value the exact phase must beat; the side to move must have a legal move.
AnalysisResult analysePosition(SearchContext& ctx, std::span<Position> records, AnalysisMode mode,
                               int depth, int16_t valueIn = ANALYSIS_START_VALUE);

// The win/loss/draw and exact modes (3 to 6) are offered up to this many empty squares: beyond
// it their search neither fits the position stack nor ends in any useful time.
constexpr int ENDGAME_MODE_MOST_EMPTIES = 34;
bool analysisModeAllowed(AnalysisMode mode, int empties);

// The modes that prove wins, losses and draws, and the exact ones.
constexpr bool isWinLossDrawMode(AnalysisMode m) {
    return m == AnalysisMode::WinLossDraw || m == AnalysisMode::AllWinLossDraw;
}
constexpr bool isEndgameMode(AnalysisMode m) {
    return m == AnalysisMode::BestEndgame || m == AnalysisMode::AllEndgames;
}

// The deepest midgame iteration of modes 3 to 7 for a number of empty squares.
int analysisDepth(AnalysisMode mode, int empties, int depth);

}  // namespace kelpo
