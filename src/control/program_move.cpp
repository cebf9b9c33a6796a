/*
 * Decides what the program does on its turn and hands the result to the board screen.
 * chooseProgramMove tests the clock, then for a pass, then tries the book, and only then searches
 * with the plan from programSearchPlan. programMove fills the request from the session, puts the
 * cursor on the chosen square and returns the command that plays it. Running out of time or an
 * interrupted search both set game mode 3, so the program stops moving for either side.
 */
#include "control/program_move.h"

#include <algorithm>
#include <cstdint>

#include "book/book_lookup.h"
#include "control/menu_buttons.h"
#include "control/session.h"
#include "search/analysis.h"
#include "search/endgame_solver.h"
#include "search/search_context.h"

namespace kelpo {

namespace {
// A clock read from a configuration file can hold any 32-bit count; the products are taken
// wide so that a huge clock gives a huge budget rather than a wrapped, negative one.
int32_t budgetOf(int64_t b) {
    // The plans below take at most three quarters of the clock, so in practice it is the lower
    // bound that acts, turning a negative clock into a budget of 0.
    return int32_t(std::clamp<int64_t>(b, 0, INT32_MAX));
}
}  // namespace

SearchPlan programSearchPlan(int empties, int playingLevel, int32_t remaining) {
    const int64_t r = remaining, e = empties;
    using enum AnalysisMode;
    // Tested before the level, so a fixed level gives way here. With 1800 ticks left the budget is
    // 1350.
    if (e <= 15) return {BestEndgame, 16, budgetOf(r * 3 / 4)};
    if (playingLevel != 0) return {BestValue, playingLevel, OPEN_SEARCH_BUDGET};
    if (e <= 20) return {TimedMove, 16, budgetOf((r + r) / 3)};
    // The divisor runs from 9 to 12 here: with 1800 ticks left, 21 empty squares give 500 and 24
    // give 375.
    if (e <= 24) return {TimedMove, 16, budgetOf(r * 5 / (e - 12) / 2)};
    // At least 25 squares are empty, so the divisor is 13 or more. With 60 empty and 1800 ticks
    // left, the integer divisions give 187, then 93.
    return {BestValue, 16, budgetOf(r * 5 / (e - 12) / 2)};
}

ProgramMove chooseProgramMove(const ProgramMoveRequest& request) {
    ProgramMove result;
    PositionStack& stack = *request.stack;
    Position& p = stack[request.currentIndex];
    const int side = p.sideToMove;
    GameClocks& clocks = *request.clocks;
    const int32_t remaining = clocks.clockRemaining(side);
    // Tested before the mobility, so a side short of time gets OutOfTime even when it would have
    // to pass.
    if (remaining <= 18) {
        result.kind = ProgramMoveKind::OutOfTime;
        return result;
    }
    if (mobilityOf(p, side) == 0) return result;
    result.kind = ProgramMoveKind::Move;

    // The book knows only games that began at the standard start.
    if (stack[0].emptyCount == 60) {
        const Square s =
            lookupBookMove(request.bookPath, std::span<const Position>(stack),
                           std::span<const int16_t>(*request.moveList), request.currentIndex, side,
                           nullptr, request.bookCutValue, request.randomPlay != 0, request.ticks);
        // A negative square means the book has no move, and the search below takes over.
        if (s >= 0) {
            result.square = s;
            result.fromBook = true;
            return result;
        }
    }

    const SearchPlan plan = programSearchPlan(p.emptyCount, request.playingLevel, remaining);
    // Declared outside the block so that it outlives the context that may draw through it.
    NullAnalysisView silent;
    {
        TimedSearch timed(clocks, plan.budget);
        SearchContext ctx(timed.clock(), request.view ? *request.view : silent);
        ctx.solver = &programSolver();
        // The span starts at the current entry, so its first element is the position to search and
        // earlier positions lie outside it.
        const AnalysisResult found =
            analysePosition(ctx, std::span<Position>(stack).subspan(size_t(request.currentIndex)),
                            plan.mode, plan.depth);
        result.square = found.bestMove;
        result.nodes = ctx.nodes;
    }
    result.stopRequest = clocks.stopRequest;
    return result;
}

Command programMove(Session& s) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    s.eventSource = InputSource::None;
    ProgramMoveRequest r;
    r.stack = &g.stack;
    r.moveList = &g.moveList;
    r.currentIndex = g.currentIndex;
    r.playingLevel = c.playingLevel;
    r.bookCutValue = c.bookCutValue;
    r.randomPlay = c.randomPlay;
    r.clocks = &s.clocks;
    r.view = s.analysisView();
    Ticks* ticks = s.platform.ticks();
    r.ticks = [ticks] { return ticks ? ticks->now() : 0; };
    const ProgramMove m = chooseProgramMove(r);
    if (m.kind == ProgramMoveKind::OutOfTime) {
        c.gameMode = 3;
        showGameModeButtons(s);
        s.tune(6);
        return Command::None;
    }
    if (m.kind == ProgramMoveKind::Move) {
        s.cursorToSquare(m.square);
        s.redrawCursor();
        // An interrupted search still has its move played; only the turns after it pass to the
        // human.
        if (m.stopRequest == 27) {
            c.gameMode = 3;
            showGameModeButtons(s);
        }
    }
    // A pass comes here too, with the cursor left where it was.
    return Command::PlayMove;
}

}  // namespace kelpo
