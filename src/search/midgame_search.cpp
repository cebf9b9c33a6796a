/*
 * Searches to a fixed depth by negamax with an alpha-beta window, each value seen from the side to
 * move. The root call completes all its child records in scratch; the recursive call puts its own
 * after them and completes a child only when its turn comes. From depth two down, moves are played
 * on bitboards alone. A stop request ends the loops over child records early, so the value then
 * covers only part of the tree.
 */
#include "search/midgame_search.h"

#include <algorithm>
#include <bit>

#include "board/bitboard.h"
#include "board/list_bits.h"
#include "board/move.h"
#include "board/position_helpers.h"
#include "board/square_flips.h"
#include "search/search_common.h"

namespace kelpo {

namespace {

// The last two plies without recursion and without ordering. The intermediate child and the
// grandchildren live only as bitboards: nothing reads their records afterwards.
int twoPlies(SearchContext& ctx, const Position& position, int alpha, int beta) {
    const int side = position.sideToMove, opp = opponent(side);
    const Bits own = colourBits(position.rows, side), other = colourBits(position.rows, opp);
    const int n = position.emptyCount;
    const ListBits list(position);
    const uint64_t entries = firstEntries(n);
    for (uint64_t moves = list.flagged() & entries; moves; moves &= moves - 1) {
        const int i = std::countr_zero(moves);
        // The cut is tested after each entry of the list, flagged or not.
        if (i != 0 && alpha >= beta) break;
        const int s = list.square(i);
        const Bits f = detail::solverFlips(s, own, other);
        ++ctx.nodes;
        const Bits cOwn = own | f | squareBit(s), cOther = other & ~f;
        const Bits oppMoves = legalMoves(cOther, cOwn);
        if (oppMoves) {
            const int mp = std::popcount(oppMoves);
            // The window is negated for the opponent, whose best reply h is; a reply reaching
            // -alpha refutes the move. With alpha 10 and beta 50, h starts at -50; a reply worth
            // -5 to the opponent ends the loop, and -h, 5, leaves alpha at 10.
            int h = -beta;
            for (uint64_t r = list.onSquares(oppMoves) & entries; r; r &= r - 1) {
                const int t = list.square(std::countr_zero(r));
                const Bits g = detail::solverFlips(t, cOther, cOwn);
                ++ctx.nodes;
                const int v =
                    detail::childValue(cOther | g | squareBit(t), cOwn & ~g, opp, n - 2, mp);
                h = std::max(h, -v);
                if (h >= -alpha) break;
            }
            alpha = std::max(alpha, -h);
        } else {
            // The opponent must pass and the same side moves again, so h runs from alpha up to
            // beta without a change of sign.
            const Bits sideMoves = legalMoves(cOwn, cOther);
            int h;
            if (sideMoves) {
                const int mp = std::popcount(sideMoves);
                h = alpha;
                for (uint64_t r = list.onSquares(sideMoves) & entries; r; r &= r - 1) {
                    const int t = list.square(std::countr_zero(r));
                    const Bits g = detail::solverFlips(t, cOwn, cOther);
                    ++ctx.nodes;
                    const int v =
                        detail::childValue(cOwn | g | squareBit(t), cOther & ~g, side, n - 2, mp);
                    h = std::max(h, -v);
                    if (h >= beta) break;
                }
            } else {
                // Neither side can move: 34 discs to 30 gives 4 * 128 = 512, and even 64 to 0
                // gives 8192, well inside the infinities.
                h = (std::popcount(cOwn) - std::popcount(cOther)) * GAME_OVER_SCALE;
            }
            alpha = std::max(alpha, h);
        }
    }
    return alpha;
}

}  // namespace

int16_t searchMidgame(SearchContext& ctx, Position& position, Position* scratch, int alpha,
                      int beta, int depth) {
    const int side = position.sideToMove, opp = opponent(side);
    // Mobility and legal marks must already be those of the side to move. On a pass they are
    // remade for the opponent, who then has a move, so the call at unchanged depth does not pass
    // again at once; its 50 becomes -60 here.
    if (mobilityOf(position, side) == 0) {
        position.sideToMove = uint8_t(opp);
        markLegalMoves(position, opp);
        if (mobilityOf(position, opp) != 0)
            alpha = std::max(
                alpha, -searchMidgame(ctx, position, scratch, -beta, -alpha, depth) - PASS_PENALTY);
        else
            alpha = (discsOf(position, side) - discsOf(position, opp)) * GAME_OVER_SCALE;
        position.sideToMove = uint8_t(side);
        return int16_t(alpha);
    }
    if (depth <= 2) return int16_t(twoPlies(ctx, position, alpha, beta));

    detail::PendingLists pending;
    const int m = detail::makeChildren(ctx, position, scratch, pending);
    // Deeper calls write from here on, which keeps the unsearched siblings intact. Without room m
    // is 0 and alpha comes back unchanged.
    Position* next = scratch + m;
    for (int done = 0; done < m; ++done) {
        const int k = detail::smallestChild(scratch, m);
        detail::completeChild(position, scratch, pending, k);
        const int v = -searchMidgame(ctx, scratch[k], next, -beta, -alpha, depth - 1);
        alpha = std::max(alpha, v);
        // Child values are the opponent's, so the smallest is tried first; the largest key keeps a
        // searched child from being picked again.
        scratch[k].value = PLUS_INFINITY;
        if (depth >= 5) ctx.clock.tick();
        if (alpha >= beta || ctx.clock.stopRequest() != 0) break;
    }
    return int16_t(alpha);
}

int16_t searchMidgameRoot(SearchContext& ctx, Position& position, Position* scratch, int16_t& hint,
                          int16_t& bestMove, int cutoff, int depth) {
    const int side = position.sideToMove, opp = opponent(side);
    int best = MINUS_INFINITY;
    if (mobilityOf(position, side) == 0) {
        bestMove = -1;
        position.sideToMove = uint8_t(opp);
        markLegalMoves(position, opp);
        if (mobilityOf(position, opp) != 0)
            best = std::max(MINUS_INFINITY,
                            -searchMidgame(ctx, position, scratch, -cutoff, PLUS_INFINITY, depth) -
                                PASS_PENALTY);
        else
            best = (discsOf(position, side) - discsOf(position, opp)) * GAME_OVER_SCALE;
        position.sideToMove = uint8_t(side);
        return int16_t(best);
    }

    // When the children do not fit, m is 0 and MINUS_INFINITY is returned, with hint and bestMove
    // left as passed in.
    const int m = detail::makeRootChildren(ctx, position, scratch);
    Position* next = scratch + m;
    for (int done = 0; done < m; ++done) {
        // A hint from an earlier search of this position names a child; one out of range
        // (never produced by the search) is ignored.
        const int k = done == 0 && hint >= 0 && hint < m ? hint : detail::smallestChild(scratch, m);
        // Set before the search, so that a legal move is named even when a stop comes during the
        // first child.
        if (done == 0) {
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        const int v = -searchMidgame(ctx, scratch[k], next, -cutoff, -best, depth - 1);
        if (v > best) {
            best = v;
            hint = int16_t(k);
            bestMove = scratch[k].move;
        }
        scratch[k].value = ROOT_DONE;
        ctx.clock.tick();
        ctx.view.activityStep();
        if (best >= cutoff || ctx.clock.stopRequest() != 0) break;
    }
    return int16_t(best);
}

}  // namespace kelpo
