/*
 * Finds the best move of a position and, with a display, marks each searched square as it goes.
 * analysePosition checks the room and hands the records to a Driver, whose run chooses by empty
 * squares: up to eight are solved to the end whatever the mode, more go through deepening and
 * then, as mode and clock allow, winLossDraw and exact. Those two need deepening first, since it
 * builds the children, counts them in m_ and leaves in each child's value the order they start
 * from. Best move and reply carry over, so a phase that finds nothing better leaves the earlier
 * move standing.
 */
#include "search/analysis.h"

#include <algorithm>
#include <array>
#include <bit>

#include "board/legality.h"
#include "board/move.h"
#include "board/symmetry.h"
#include "search/endgame_search.h"
#include "search/endgame_solver.h"
#include "search/midgame_search.h"
#include "search/search_common.h"

namespace kelpo {

namespace {

// What one square shows.
struct SquareTexts : SquareNote {
    void blank() { *this = SquareTexts{}; }
    void exact(int v, int r) {
        kind = Kind::Exact;
        value = v;
        reply = r;
    }
    void depthMark(int d, int v, int r) {
        kind = Kind::Depth;
        depth = d;
        value = v;
        reply = r;
    }
};

// Serves one analysis and owns neither the records nor the context. A child's value is seen from
// the opponent's side, so root values are negated search results and the child with the smallest
// value is taken first.
class Driver {
  public:
    Driver(SearchContext& ctx, Position* position, AnalysisMode mode)
        : ctx_(ctx),
          view_(ctx.view),
          clock_(ctx.clock),
          pos_(*position),
          children_(position + 1),
          mode_(mode),
          display_(ctx.view.hasDisplay()),
          side_(position->sideToMove) {}

    AnalysisResult run(int depth, int valueIn);

  private:
    bool stopped() const { return clock_.stopRequest() != 0; }
    void annotate(Square s, const SquareTexts& t) {
        // The view wants a row and a column of the turned board: a mapped square 19 is row 2,
        // column 3.
        const int v = applySymmetry(view_.orientation(), s);
        view_.annotateSquare(t, v / 8, v % 8, side_);
    }
    void cursorTo(Square s) {
        const int v = applySymmetry(view_.orientation(), s);
        view_.moveCursor(v / 8, v % 8);
    }
    // On a pass searchEndgameRoot returns before it touches the hint, so a slot still at the -1
    // that run filled in stands for a pass.
    static int shownReply(int hintSlot, int r) { return hintSlot == -1 ? -1 : r; }

    void oneEmpty();
    void twoEmpties();
    void fewEmpties();
    void deepening(int depth);
    void winLossDraw();
    void exact(int valueIn);
    void lookAhead(uint64_t taken, int beta);

    SearchContext& ctx_;
    AnalysisView& view_;
    SearchClock& clock_;
    Position& pos_;
    // The children lie directly behind the root record, and deeper levels use the records after
    // the last child kept.
    Position* children_;
    AnalysisMode mode_;
    bool display_;
    int side_;  // the texts are in its colour
    // Set by deepening alone; the later phases take their list length, their scratch space and the
    // bits of taken from it.
    int m_ = 0;
    // The scale changes with the phase: evaluation units in deepening, the sign of the result in
    // winLossDraw, discs in exact. Each phase therefore resets it before comparing.
    int best_ = ANALYSIS_START_VALUE;
    int bestMove_ = 0;
    int reply_ = -2;
};

void Driver::oneEmpty() {
    if (!(pos_.empties[0] & LEGAL_FLAG)) return;
    const int side = pos_.sideToMove;
    makeMoveEvaluated(pos_, children_[0], 0);
    ++ctx_.nodes;
    const Square s = pos_.empties[0] & SQUARE_MASK;
    // The board is full after this move, so the plain disc difference is final and no reply
    // exists.
    best_ = discsOf(children_[0], side) - discsOf(children_[0], opponent(side));
    bestMove_ = s;
    if (display_) {
        SquareTexts t;
        t.exact(best_, -2);
        annotate(s, t);
    }
}

void Driver::twoEmpties() {
    const int side = pos_.sideToMove, opp = opponent(side);
    for (int i = 0; i < 2; ++i) {
        if (!(pos_.empties[i] & LEGAL_FLAG)) continue;
        Position& child = children_[0];
        makeMoveEvaluated(pos_, child, i);
        ++ctx_.nodes;
        const Square s = pos_.empties[i] & SQUARE_MASK;
        const Square t = pos_.empties[1 - i] & SQUARE_MASK;
        const int margin = discsOf(child, side) - discsOf(child, opp);
        int v = margin;
        // One square is left. The opponent has first claim on it, and n flips cost 2n + 1: a
        // margin of 9 with 3 flips ends at 9 - 7 = 2. Only if the opponent flips nothing there may
        // the mover take it, and if neither can, the margin stands.
        if (int n = countFlips[t](child.rows, opp))
            v = margin - 2 * n - 1;
        else if (int k = countFlips[t](child.rows, side))
            v = margin + 2 * k + 1;
        if (v > best_) {
            best_ = v;
            bestMove_ = s;
        }
        if (display_) {
            SquareTexts texts;
            texts.exact(v, -2);
            annotate(s, texts);
        }
    }
}

void Driver::fewEmpties() {
    for (int i = 0; i < pos_.emptyCount && !stopped(); ++i) {
        if (!(pos_.empties[i] & LEGAL_FLAG)) continue;
        // The same record serves each move in turn, because no later phase needs the list here.
        // The hints are therefore indexed by the empty square's place and not by child number.
        Position& child = children_[0];
        makeMoveEvaluated(pos_, child, i);
        ++ctx_.nodes;
        const Square s = pos_.empties[i] & SQUARE_MASK;
        child.move = uint8_t(s);
        int16_t r = -2;
        const int v =
            -searchEndgameRoot(ctx_, child, children_ + 1, ctx_.replyHints[i], r, -9999, 9999);
        // A stopped search returns a partial value, which must reach neither best_ nor the board.
        if (stopped()) continue;
        if (v > best_) {
            best_ = v;
            bestMove_ = s;
            reply_ = r;
        }
        if (display_) {
            SquareTexts t;
            t.exact(v, shownReply(ctx_.replyHints[i], r));
            annotate(s, t);
        }
    }
}

void Driver::deepening(int depth) {
    const int n = pos_.emptyCount;
    // The opening pass goes to depth 6, or one short of a smaller target: a target of 10 gives 6
    // and then 7 to 10, a target of 5 gives 4 and then 5. It is taken before the cap below, so
    // with 9 empty squares and a target of 10 the cap is 5 and only the opening pass runs.
    const int first = depth <= 6 ? depth - 1 : 6;
    depth = std::min(depth, n - 4);
    // Added to the best value in the iterations below, so that a later move must win by more than
    // 2 to replace it: after a 10 the bar is 12 and 13 is needed. With AllValues the values stay
    // as searched.
    const int margin = mode_ == AnalysisMode::AllValues ? 0 : 2;

    m_ = 0;
    for (int i = 0; i < n; ++i) {
        if (!(pos_.empties[i] & LEGAL_FLAG)) continue;
        Position& child = children_[m_];
        makeMoveEvaluated(pos_, child, i);
        ++ctx_.nodes;
        const Square s = pos_.empties[i] & SQUARE_MASK;
        child.move = uint8_t(s);
        int16_t r = -2;
        // Each child is searched in the records behind it, which the next child then overwrites.
        // The result is kept as its value and orders the first iteration below.
        const int16_t result =
            searchMidgameRoot(ctx_, child, &child + 1, ctx_.replyHints[m_], r, 29999, first - 1);
        child.value = result;
        const int v = -result;
        if (v >= best_) {
            best_ = v;
            bestMove_ = s;
            reply_ = r;
        }
        if (display_) {
            SquareTexts t;
            t.depthMark(first, v, r);
            annotate(s, t);
        }
        ++m_;
    }

    Position* scratch = children_ + m_;
    for (int i = first + 1; i <= depth; ++i) {
        best_ = ANALYSIS_START_VALUE;
        int changes = 0;
        int k = 0;
        for (; k < m_ && !stopped(); ++k) {
            const int c = detail::smallestChild(children_, m_);
            Position& child = children_[c];
            const Square s = child.move;
            SquareTexts t;
            if (display_) cursorTo(s);
            // Lifts the child above those still waiting, so that smallestChild does not return it
            // again in this iteration.
            child.value = int16_t(10000 + k);
            bool flagged = false;
            int16_t r = -2;
            int v = 0;
            if (k == 0 || mode_ == AnalysisMode::AllValues) {
                v = -searchMidgameRoot(ctx_, child, scratch, ctx_.replyHints[c], r, 29999, i - 1);
                changes = 1;
                flagged = true;
                if (v > best_ && !stopped()) {
                    best_ = v + margin;
                    bestMove_ = s;
                    reply_ = r;
                    // A new best sorts before all earlier ones next time. If the children at k = 0
                    // and 3 of five raise the best, the values less 10000 are 0, 1, 2, -3, 4, and
                    // the next order is 3, 0, 1, 2, 4.
                    child.value = int16_t(10000 - k);
                }
            } else if (i <= 8 || k < 11 - i / 2) {
                // Beyond iteration 8 only the first 11 - i / 2 children get here: seven at 9, six
                // at 10, five at 12. The others keep their place at the back without a search.
                v = -searchMidgameRoot(ctx_, child, scratch, ctx_.replyHints[c], r, -best_, i - 1);
                if (v > best_ && !stopped()) {
                    best_ = v + margin;
                    bestMove_ = s;
                    reply_ = r;
                    child.value = int16_t(10000 - k);
                    flagged = true;
                    ++changes;
                }
            }
            if (display_ && !stopped()) {
                // A child that did not beat the best has only a bound, so its square is sent a
                // blank note.
                if (flagged) t.depthMark(i, v, shownReply(ctx_.replyHints[c], r));
                annotate(s, t);
            }
        }
        // The first k records by list position, as the order of the next iteration expects
        // after a complete one (k = every child).
        for (int j = 0; j < k; ++j) children_[j].value = int16_t(children_[j].value - 10000);
        const int left = clock_.budgetLeftPercent();
        // changes is 1 when the first child stayed best. Such a settled iteration ends the
        // deepening below 70 percent of the budget, an unsettled one only below 40.
        if (left < 40 || (left < 70 && changes == 1)) break;
    }
}

// Tells the solver which children the phase will search after those taken (a bit each), in the
// order it takes them, and the result each must reach to pass over its move.
void Driver::lookAhead(uint64_t taken, int beta) {
    if (!ctx_.solver) return;
    std::array<const Position*, 64> coming{};
    int count = 0;
    // Shifting by 64 would be undefined, hence the separate mask for a full list. With five
    // children and the third taken, left is binary 11011.
    for (uint64_t left = ~taken & (m_ < 64 ? (uint64_t{1} << m_) - 1 : ~uint64_t{0}); left;) {
        // The smallest ordering value, of equal ones the furthest along the list.
        int c = -1;
        for (uint64_t b = left; b; b &= b - 1) {
            const int j = std::countr_zero(b);
            if (c < 0 || children_[j].value <= children_[c].value) c = j;
        }
        left &= ~(uint64_t{1} << c);
        coming[size_t(count++)] = &children_[c];
    }
    ctx_.solver->lookAhead(coming.data(), count, beta);
}

void Driver::winLossDraw() {
    const bool all = mode_ == AnalysisMode::AllWinLossDraw;
    Position* scratch = children_ + m_;
    // Only a draw or a win beats this start. If every move loses, the value stays -1 and the move
    // and reply from deepening remain.
    best_ = -1;
    uint64_t taken = 0;
    for (int k = 0; k < m_ && !stopped() && (all || best_ < 1); ++k) {
        const int c = detail::smallestChild(children_, m_);
        taken |= uint64_t{1} << c;
        if (!all) lookAhead(taken, -best_);
        Position& child = children_[c];
        const Square s = child.move;
        SquareTexts t;
        if (display_) cursorTo(s);
        int16_t r = -2;
        // For the root the window runs from best_ to 1: first it separates loss, draw and win, and
        // once a draw is held it asks only for a win.
        const int v = -searchEndgameRootWith(ctx_, child, scratch, ctx_.replyHints[c], r, -1,
                                             all ? 1 : -best_);
        int shown = shownReply(ctx_.replyHints[c], r);
        if (v < 0) {
            t.kind = SquareNote::Kind::Loss;
            // The offsets put finished children behind the untested ones and, among themselves,
            // wins (10000) before draws (15000) before losses (20000), which is the order exact
            // starts from.
            child.value = int16_t(child.value + 20000);
        } else if (v > 0) {
            t.kind = SquareNote::Kind::Win;
            child.value = int16_t(child.value + 10000);
            r = -2;
            shown = -2;
        } else {
            child.value = int16_t(child.value + 15000);
            // With a draw already held, 0 says only that the move is no better than a draw, so
            // neither a word nor a reply is shown.
            if (best_ < 0 || all) {
                t.kind = SquareNote::Kind::Draw;
            } else {
                r = -2;
                shown = -2;
            }
        }
        t.reply = shown;
        if ((v > best_ && !stopped()) || (stopped() && best_ < 0)) {
            best_ = v;
            bestMove_ = s;
            reply_ = r;
        }
        if (display_ && !stopped()) annotate(s, t);
    }
    // An empty list makes the solver cancel its advance tests and wait until none is running, so
    // none outlasts the phase.
    if (!all) lookAhead(~uint64_t{0}, 0);
}

void Driver::exact(int valueIn) {
    const bool all = mode_ == AnalysisMode::AllEndgames;
    Position* scratch = children_ + m_;
    // A win stored as 10003 becomes -9997 and comes before the untested children; draws and losses
    // stay behind them.
    if (mode_ == AnalysisMode::TimedMove) {
        // Proven wins first.
        for (int j = 0; j < m_; ++j)
            if (children_[j].value >= 5000 && children_[j].value < 12000)
                children_[j].value = int16_t(children_[j].value - 20000);
    }
    best_ = valueIn;
    uint64_t taken = 0;
    for (int k = 0; k < m_ && !stopped(); ++k) {
        const int c = detail::smallestChild(children_, m_);
        taken |= uint64_t{1} << c;
        // A value passed in bounds the best from the first move on.
        if (!all) lookAhead(taken, -best_);
        Position& child = children_[c];
        const Square s = child.move;
        SquareTexts t;
        if (display_) cursorTo(s);
        int16_t r = -2;
        bool flagged = false;
        int v;
        if (k == 0 || all) {
            // The window is open above valueIn, so a better value comes out exact. With
            // AllEndgames each child is measured against valueIn and not against the best so far.
            v = -searchEndgameRootWith(ctx_, child, scratch, ctx_.replyHints[c], r, -29999,
                                       -valueIn);
            flagged = true;
            if (v > best_ && !stopped()) {
                best_ = v;
                bestMove_ = s;
                reply_ = r;
            }
        } else {
            v = -searchEndgameRootWith(ctx_, child, scratch, ctx_.replyHints[c], r, -29999, -best_);
            if (v > best_ && !stopped()) {
                best_ = v;
                bestMove_ = s;
                reply_ = r;
                flagged = true;
            }
        }
        if (display_ && !stopped()) {
            if (flagged) t.exact(v, shownReply(ctx_.replyHints[c], r));
            annotate(s, t);
        }
        // The largest ordering value, so the child is not picked again.
        child.value = int16_t(NODE_DONE);
    }
    if (!all) lookAhead(~uint64_t{0}, 0);
}

AnalysisResult Driver::run(int depth, int valueIn) {
    view_.openAnalysisWindow();
    // Hints are indexes into one position's replies and would mislead in another, so they are
    // dropped before any search.
    ctx_.replyHints.fill(-1);
    clock_.clearStopRequest();
    if (display_) {
        for (int i = 0; i < pos_.emptyCount; ++i)
            view_.setDisplayCell(applySymmetry(view_.orientation(), pos_.empties[i] & SQUARE_MASK),
                                 0xFF);
    }
    const int n = pos_.emptyCount;
    if (n == 1) {
        oneEmpty();
    } else if (n == 2) {
        twoEmpties();
    } else if (n <= 8) {
        fewEmpties();
    } else {
        deepening(analysisDepth(mode_, n, depth));
        const bool timed = mode_ == AnalysisMode::TimedMove;
        if (isWinLossDrawMode(mode_) || (timed && clock_.budgetLeftPercent() > 80)) winLossDraw();
        // After winLossDraw a 0 is a proven draw, whose exact margin is already known, so a timed
        // move skips the phase.
        if (isEndgameMode(mode_) || (timed && best_ != 0 && clock_.budgetLeftPercent() > 87))
            exact(valueIn);
    }
    view_.closeAnalysisWindow();
    return {int16_t(bestMove_), int16_t(best_), int16_t(reply_)};
}

}  // namespace

// The given depth counts only for the two midgame modes. A timed move with 30 empty squares gets
// 18, a proving mode with 26 gets 9; deepening still caps the result at four less than the empty
// squares.
int analysisDepth(AnalysisMode mode, int empties, int depth) {
    switch (mode) {
        case AnalysisMode::BestValue:
        case AnalysisMode::AllValues:
            return depth;
        case AnalysisMode::TimedMove:
            return empties <= 17 ? 5 : empties - 12;
        default:
            if (empties <= 17) return 5;
            if (empties <= 19) return 6;
            if (empties <= 23) return 7;
            if (empties <= 29) return (empties - 8) / 2;
            return 11;
    }
}

// TimedMove passes at any count, since the clock decides in run whether it enters the proving
// phases.
bool analysisModeAllowed(AnalysisMode mode, int empties) {
    return !(isWinLossDrawMode(mode) || isEndgameMode(mode)) ||
           empties <= ENDGAME_MODE_MOST_EMPTIES;
}

AnalysisResult analysePosition(SearchContext& ctx, std::span<Position> records, AnalysisMode mode,
                               int depth, int16_t valueIn) {
    ctx.setRoom(records);
    // The root's own children come first; the searches guard everything after them.
    const auto legal = [](const Position& p) {
        int m = 0;
        for (int i = 0; i < p.emptyCount && i < 60; ++i)
            if (p.empties[i] & LEGAL_FLAG) ++m;
        return m;
    };
    // The root needs a record for itself and one for each legal move, 11 for 10 moves, because
    // deepening writes its children without checking. The empty test must come first, as
    // records[0] is read after it.
    if (records.empty() || records.size() < size_t(1 + legal(records[0]))) {
        ctx.clock.stopForLackOfRoom();
        AnalysisResult none;
        none.value = valueIn;
        return none;
    }
    Driver driver(ctx, records.data(), mode);
    return driver.run(depth, valueIn);
}

}  // namespace kelpo
