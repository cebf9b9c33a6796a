#include "control/program_move.h"

#include <algorithm>
#include <cstdint>

#include "book/book_lookup.h"
#include "search/analysis.h"
#include "search/search_context.h"

namespace kelpo {

namespace {
// A clock read from a configuration file can hold any 32-bit count; the products are taken
// wide so that a huge clock gives a huge budget rather than a wrapped, negative one.
int32_t budgetOf(int64_t b) {
    return int32_t(std::clamp<int64_t>(b, 0, INT32_MAX));
}
}  // namespace

SearchPlan programSearchPlan(int empties, int playingLevel, int32_t remaining) {
    const int64_t r = remaining, e = empties;
    if (e <= 15) return {5, 16, budgetOf(r * 3 / 4)};
    if (playingLevel != 0) return {1, playingLevel, OPEN_SEARCH_BUDGET};
    if (e <= 20) return {7, 16, budgetOf((r + r) / 3)};
    if (e <= 24) return {7, 16, budgetOf(r * 5 / (e - 12) / 2)};
    return {1, 16, budgetOf(r * 5 / (e - 12) / 2)};
}

ProgramMove chooseProgramMove(const ProgramMoveRequest& request) {
    ProgramMove result;
    PositionStack& stack = *request.stack;
    Position& p = stack[request.currentIndex];
    const int side = p.sideToMove;
    GameClocks& clocks = *request.clocks;
    const int32_t remaining = clocks.clockRemaining(side);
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
        if (s >= 0) {
            result.square = s;
            result.fromBook = true;
            return result;
        }
    }

    const SearchPlan plan = programSearchPlan(p.emptyCount, request.playingLevel, remaining);
    NullAnalysisView silent;
    GameClocksSearchClock searchClock(clocks);
    SearchContext ctx(searchClock, request.view ? *request.view : silent);
    clocks.setSearchBudget(plan.budget);
    clocks.setSearchTiming(true);
    int16_t best = 0, value = ANALYSIS_START_VALUE, reply = -2;
    analysePosition(ctx, std::span<Position>(stack).subspan(size_t(request.currentIndex)),
                    AnalysisMode(plan.mode), plan.depth, best, value, reply);
    clocks.setSearchTiming(false);
    result.square = best;
    result.stopRequest = clocks.stopRequest;
    result.nodes = ctx.nodes;
    return result;
}

}  // namespace kelpo
