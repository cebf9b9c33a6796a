// The analysis of the position on the board (F5..F10), and the entries of the game analysis.
#include "control/analysis_commands.h"

#include "control/handlers.h"

#include "control/analysis_screen.h"
#include "control/session.h"
#include "screen/panels.h"
#include "search/analysis.h"
#include "search/endgame_solver.h"
#include "search/search_context.h"

namespace kelpo {

void refreshResultsPanel(Session& s) {
    // Until the game analysis has run (and after a new game) the count is 0 and the line
    // stays empty.
    const GameAnalysisTable& t = s.gameAnalysis;
    showAnalysisRange(s.screen, t.count, t.mode, t.length);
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
    Square best = 0;
    {
        TimedSearch timed(s.clocks, OPEN_SEARCH_BUDGET);
        SearchContext ctx(timed.clock(), *s.analysisView());
        ctx.solver = &programSolver();
        const int depth = s.control.playingLevel == 0 ? 16 : s.control.playingLevel;
        best = analysePosition(ctx, std::span<Position>(g.stack).subspan(size_t(g.currentIndex)),
                               mode, depth)
                   .bestMove;
    }
    s.keepAnalysis = 1;
    s.cursorToSquare(best);
    s.redrawCursor();
}

void gameAnalysis(Session& s, Command code) {
    if (code == Command::AnalysisScreen)
        enterAnalysisScreen(s);
    else if (code == Command::RotateAnalysisStrip)
        rotateAnalysisStrip(s);
    else if (code == Command::GameAnalysisWinLossDraw || code == Command::GameAnalysisEndgame)
        analyseGameOnScreen(s, code);
    else
        moveInAnalysisStrip(s, code);
}

}  // namespace commands

}  // namespace kelpo
