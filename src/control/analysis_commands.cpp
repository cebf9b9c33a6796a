// The analysis of the position on the board (F5..F10), and the entries of the game analysis.
#include "control/analysis_commands.h"

#include "control/command_table.h"
#include "control/main_loop.h"
#include "control/session.h"
#include "screen/panels.h"
#include "search/analysis.h"
#include "search/search_context.h"

namespace kelpo {

void refreshResultsPanel(Session& s) {
    // The game analysis keeps its table's count, mode and length; until it has run (and after
    // a new game) the count is 0 and the line stays empty.
    showAnalysisRange(s.screen, 0, 0, 0);
}

namespace commands {

void analyse(Session& s, Command code) {
    GameState& g = *s.game;
    Position& p = g.stack[g.currentIndex];
    const AnalysisMode mode = AnalysisMode(code - Command::Analyse);
    const bool allowed = mobilityOf(p, s.side) > 0 && analysisModeAllowed(mode, p.emptyCount);
    if (!allowed) {
        s.tune(6);
        return;
    }
    GameClocks& clocks = s.clocks;
    clocks.setSearchBudget(20000000);
    clocks.setSearchTiming(true);
    GameClocksSearchClock clock(clocks);
    SearchContext ctx(clock, *s.analysisView());
    int16_t best = 0, value = ANALYSIS_START_VALUE, reply = -2;
    const int depth = s.control.playingLevel == 0 ? 16 : s.control.playingLevel;
    analysePosition(ctx, std::span<Position>(g.stack).subspan(size_t(g.currentIndex)), mode, depth,
                    best, value, reply);
    clocks.setSearchTiming(false);
    s.control.keepAnalysis = 1;
    s.cursorToSquare(best);
    s.redrawCursor();
}

void gameAnalysis(Session&, Command) {
    // The game-analysis screen (2430) and its commands (2051..2054, 2060..2079, 2153, 2155,
    // 2446) plug in here.
}

}  // namespace commands

}  // namespace kelpo
