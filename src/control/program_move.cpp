#include "control/program_move.h"

#include "board/move.h"

namespace kelpo {

SearchPlan programSearchPlan(int empties, int playingLevel, int32_t remaining) {
    const int32_t r = remaining, e = empties;
    if (e <= 15) return {5, 16, r * 3 / 4};
    if (playingLevel != 0) return {1, playingLevel, 20000000};
    if (e <= 20) return {7, 16, (r + r) / 3};
    if (e <= 24) return {7, 16, r * 5 / (e - 12) / 2};
    return {1, 16, r * 5 / (e - 12) / 2};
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
    result.kind = ProgramMoveKind::Move;
    result.square = best;
    return result;
}

}  // namespace kelpo
