/*
 * Searches to the end of the game by negamax, with each level's children in the scratch records
 * and the next level directly behind them. A node with eight empty squares passes its children to
 * solveLastEmpties; larger ones recurse, and from 18 a short midgame search refines the order
 * first. A stop request ends the loops early with a partial value, so callers must check the clock
 * before using it.
 */
#include "search/endgame_search.h"

#include <algorithm>

#include "board/position_helpers.h"
#include "search/midgame_search.h"
#include "search/search_common.h"

namespace kelpo {

namespace {

// A pass at an endgame node: the opponent's search, or the final margin when neither can move.
int passNode(SearchContext& ctx, Position& position, Position* scratch, int alpha, int beta) {
    const int side = position.sideToMove, opp = opponent(side);
    position.sideToMove = uint8_t(opp);
    markLegalMoves(position, opp);
    // Recursing only when the opponent can move keeps two passes from calling each other forever.
    // The final margin ignores the window and may lie below alpha.
    if (mobilityOf(position, opp) != 0)
        alpha = -searchEndgame(ctx, position, scratch, -beta, -alpha);
    else
        alpha = discsOf(position, side) - discsOf(position, opp);
    position.sideToMove = uint8_t(side);
    return alpha;
}

void orderBySearch(SearchContext& ctx, Position* children, int m, int n) {
    // Depth is 2 at 18 empty squares and 4 at 22. The score is from the child's side, like the
    // value it is added to, so the smallest sum is tried first.
    if (n < ORDERING_SEARCH_EMPTIES) return;
    Position* next = children + m;
    for (int k = 0; k < m; ++k)
        children[k].value =
            int16_t(children[k].value + searchMidgame(ctx, children[k], next, MINUS_INFINITY,
                                                      PLUS_INFINITY, (n - 14) >> 1));
}

int searchChild(SearchContext& ctx, Position& child, Position* next, int n, int alpha, int beta) {
    // The solver takes exactly seven empty squares. A root that starts lower never meets this test
    // and is searched to the end below.
    if (n == SOLVER_HANDOVER_EMPTIES) return -solveLastEmpties(ctx, child, next, -beta, -alpha);
    return -searchEndgame(ctx, child, next, -beta, -alpha);
}

}  // namespace

int16_t searchEndgame(SearchContext& ctx, Position& position, Position* scratch, int alpha,
                      int beta) {
    if (mobilityOf(position, position.sideToMove) == 0)
        return int16_t(passNode(ctx, position, scratch, alpha, beta));
    const int n = position.emptyCount;
    // Filling in a child's list of empty squares is put off until the child is searched, so a
    // cutoff saves the rest. The ordering searches need every list, hence the loop from 18
    // squares.
    detail::PendingLists pending;
    detail::ChildKeys keys;
    const int m = detail::makeChildren(ctx, position, scratch, pending, keys);
    Position* next = scratch + m;
    if (n >= ORDERING_SEARCH_EMPTIES)
        for (int k = 0; k < m; ++k) detail::completeChild(position, scratch, pending, k);
    orderBySearch(ctx, scratch, m, n);
    // The ordering searches change the keys.
    if (n >= ORDERING_SEARCH_EMPTIES) keys.fill(scratch, m);
    for (int done = 0; done < m; ++done) {
        const int k = keys.smallest();
        int v;
        if (n == SOLVER_HANDOVER_EMPTIES) {
            // The solver takes the child's list as a word: the record's list stays unwritten.
            v = -solveLastEmpties(ctx, scratch[k],
                                  withoutEntry(packedEntries(position), pending.index[k]), -beta,
                                  -alpha);
        } else {
            if (n < ORDERING_SEARCH_EMPTIES) detail::completeChild(position, scratch, pending, k);
            v = -searchEndgame(ctx, scratch[k], next, -beta, -alpha);
        }
        alpha = std::max(alpha, v);
        scratch[k].value = NODE_DONE;
        // The key copy chooses the next child, so it must be marked along with the record.
        keys.set(k, NODE_DONE);
        if (n >= ENDGAME_TICK_EMPTIES) ctx.clock.tick();
        if (alpha >= beta || ctx.clock.stopRequest() != 0) break;
    }
    return int16_t(alpha);
}

int16_t searchEndgameRoot(SearchContext& ctx, Position& position, Position* scratch, int16_t& hint,
                          int16_t& bestMove, int alpha, int beta) {
    if (mobilityOf(position, position.sideToMove) == 0) {
        bestMove = -1;
        return int16_t(passNode(ctx, position, scratch, alpha, beta));
    }
    const int n = position.emptyCount;
    const int m = detail::makeRootChildren(ctx, position, scratch);
    Position* next = scratch + m;
    orderBySearch(ctx, scratch, m, n);
    for (int done = 0; done < m; ++done) {
        // The hint is the best index of an earlier search of this position; out of range, it gives
        // way to the ordering.
        const int k = done == 0 && hint >= 0 && hint < m ? hint : detail::smallestChild(scratch, m);
        // Naming the first child at once leaves a reply even when nothing beats alpha.
        if (done == 0) {
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        const int v = searchChild(ctx, scratch[k], next, n, alpha, beta);
        if (v > alpha) {
            alpha = v;
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        scratch[k].value = ROOT_DONE;
        ctx.clock.tick();
        ctx.view.activityStep();
        if (alpha >= beta || ctx.clock.stopRequest() != 0) break;
    }
    return int16_t(alpha);
}

}  // namespace kelpo
