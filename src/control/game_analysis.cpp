// The backward analysis: every row reuses the previous row's best value as the value of the
// position after the move played, so only the last move and the alternatives are searched.
#include "control/game_analysis.h"

#include <span>

#include "board/symmetry.h"
#include "search/analysis.h"

namespace kelpo {

int16_t shownAnalysisValue(int value, int i, int mode) {
    if (analysisShowsMargin(i, mode)) return int16_t(value);
    return int16_t(value < 0 ? -1 : value > 0 ? 1 : 0);
}

namespace {

AnalysisMode modeFor(int i, int mode) {
    return i >= EXACT_FROM_INDEX ? AnalysisMode::BestEndgame : AnalysisMode(mode);
}

bool stopped(SearchContext& ctx) {
    return ctx.clock.stopRequest() != STOP_NONE;
}

}  // namespace

GameAnalysisOutcome analyseGame(SearchContext& ctx, const GameAnalysisRequest& rq,
                                GameAnalysisTable& t, GameAnalysisListener& listener) {
    PositionStack& stack = *rq.stack;
    const MoveList& moves = *rq.moves;
    GameAnalysisOutcome out;
    const uint64_t nodes0 = ctx.nodes;
    const int length = rq.length < 0 ? 0 : rq.length > 60 ? 60 : rq.length;
    t = GameAnalysisTable{};
    t.mode = int16_t(rq.mode);
    t.length = int16_t(length);
    listener.rowDone(length, -1, t);
    const std::span<Position> scratch = std::span<Position>(stack).subspan(ANALYSIS_SCRATCH);
    ctx.setRoom(scratch);
    int count = 0;
    for (int i = length - 1; i >= FIRST_ANALYSED_INDEX && !stopped(ctx); --i) {
        const int r = count;
        if (r >= ANALYSIS_ROWS) break;
        const size_t ri = size_t(r);
        const Position& before = stack[size_t(i)];
        const Position& after = stack[size_t(i) + 1];
        const int s = before.sideToMove;
        // A position that was set up with more empty squares than the solver takes ends it.
        if (!analysisModeAllowed(modeFor(i, rq.mode), before.emptyCount)) break;
        const int played = moves[size_t(i)];
        const int q = applySymmetry(rq.view, Square(played));
        t.played[ri] = int16_t(s == WHITE ? q + 64 : q);
        listener.movePlayed(i, r, t);

        int v = 0;
        // The move ended the game: a replayed game hands the move to the opponent when the
        // side to move has none, so a side to move without a move means neither has one.
        if (mobilityOf(after, after.sideToMove) == 0) {
            v = discsOf(after, s) - discsOf(after, opponent(s));
        } else if (r > 0) {
            v = t.bestValue[ri - 1];
            if (after.sideToMove != s) v = -v;
        } else {
            scratch[0] = after;
            v = -analysePosition(ctx, scratch, modeFor(i, rq.mode), 16, -9999).value;
            ++out.searches;
        }
        if (stopped(ctx)) break;
        v = shownAnalysisValue(v, i, rq.mode);
        t.playedValue[ri] = int16_t(v);
        t.reply[ri] = REPLY_NONE;
        t.better[ri] = -1;
        t.bestValue[ri] = int16_t(v);
        listener.valueFound(i, r, t);

        const bool single = mobilityOf(before, s) == 1;
        const bool unquestioned =
            i < EXACT_FROM_INDEX && AnalysisMode(rq.mode) == AnalysisMode::WinLossDraw && v > 0;
        if (!single && !unquestioned) {
            scratch[0] = before;
            Position& copy = scratch[0];
            for (int k = 0; k < copy.emptyCount && k < 60; ++k)
                if (copy.empties[k] == played + LEGAL_FLAG) copy.empties[k] = uint8_t(played);
            --mobilityOf(copy, s);
            const auto [best, value, reply] =
                analysePosition(ctx, scratch, modeFor(i, rq.mode), 16, int16_t(v));
            ++out.searches;
            if (stopped(ctx)) break;
            if (value > v) {
                t.better[ri] = int16_t(applySymmetry(rq.view, best));
                t.bestValue[ri] = value;
                if (reply > REPLY_NONE && rq.showReplies)
                    t.reply[ri] =
                        reply == REPLY_PASS ? REPLY_PASS : int16_t(applySymmetry(rq.view, reply));
                listener.betterFound(i, r, t);
            }
        }
        count = r + 1;
        t.count = int16_t(count);
        listener.rowDone(i, r, t);
    }
    out.stopped = stopped(ctx);
    out.nodes = ctx.nodes - nodes0;
    return out;
}

}  // namespace kelpo
