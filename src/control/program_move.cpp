#include "control/program_move.h"

#include <algorithm>
#include <cstdint>

#include "board/move.h"
#include "book/book_lookup.h"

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
    if (playingLevel != 0) return {1, playingLevel, 20000000};
    if (e <= 20) return {7, 16, budgetOf((r + r) / 3)};
    if (e <= 24) return {7, 16, budgetOf(r * 5 / (e - 12) / 2)};
    return {1, 16, budgetOf(r * 5 / (e - 12) / 2)};
}

ProgramMove chooseProgramMove(const ProgramMoveRequest& request) {
    ProgramMove result;
    if (request.remaining <= 18) {
        result.kind = ProgramMoveKind::OutOfTime;
        return result;
    }
    PositionStack& stack = *request.stack;
    const Position& p = stack[request.currentIndex];
    if (mobilityOf(p, p.sideToMove) == 0) return result;
    result.kind = ProgramMoveKind::Move;
    // The book knows only games that began at the standard start.
    if (stack[0].emptyCount == 60) {
        const Square s = lookupBookMove(
            request.bookPath, std::span<const Position>(stack),
            std::span<const int16_t>(*request.moveList), request.currentIndex, p.sideToMove,
            nullptr, request.bookCutValue, request.randomPlay != 0, request.ticks);
        if (s >= 0) {
            result.square = s;
            result.fromBook = true;
            return result;
        }
    }
    // Until the analysis driver is linked in: the child with the best static value.
    int best = -1, bestValue = 0;
    for (int i = 0; i < p.emptyCount; ++i) {
        if (!(p.empties[i] & LEGAL_FLAG)) continue;
        Position& child = stack[request.currentIndex + 1];
        makeMoveEvaluated(p, child, i);
        if (best < 0 || -child.value > bestValue) {
            best = p.empties[i] & SQUARE_MASK;
            bestValue = -child.value;
        }
    }
    result.square = best;
    return result;
}

}  // namespace kelpo
