// What the analysis draws, the depth schedule, interruption and the timed mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "board/notation.h"
#include "board/symmetry.h"
#include "reference_search.h"
#include "search/analysis.h"
#include "search_fixture.h"

namespace kelpo {
namespace {

using test::RecordingView;
using test::Rng;

// Each call of analyse rewrites slot 0 of the shared stack and builds a new SearchContext, so one
// test can compare several calls. A test that needs an interruption passes its own clock instead
// of the shared one.
class Analysis : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::loadRandomEdgeValues(21); }
    // Retries until a position with that many empties comes up. The generator keeps its state
    // between attempts, so the retries differ, yet the same seed and count lead to the same
    // position again.
    Position at(uint64_t seed, int empties) {
        Rng rng(seed);
        Position p;
        while (!test::randomPosition(rng, empties, p)) {
        }
        return p;
    }
    struct Result {
        int16_t move, value, reply;
    };
    Result analyse(const Position& p, AnalysisMode mode, int depth, AnalysisView& view,
                   SearchClock& searchClock, int16_t valueIn = -29999) {
        (*stack)[0] = p;
        SearchContext ctx(searchClock, view);
        const AnalysisResult r = analysePosition(ctx, *stack, mode, depth, valueIn);
        nodes = ctx.nodes;
        return {r.bestMove, r.value, r.reply};
    }
    std::unique_ptr<PositionStack> stack = std::make_unique<PositionStack>();
    NullSearchClock clock;
    uint64_t nodes = 0;
};

// The notes of the log, last one per square.
std::map<int, std::string> lastNotes(const RecordingView& v) {
    std::map<int, std::string> notes;
    for (const auto& l : v.log)
        if (l.rfind("note ", 0) == 0) notes[std::stoi(l.substr(5))] = l;
    return notes;
}

TEST_F(Analysis, UpToEightEmptiesTheValueIsTheExactMargin) {
    NullAnalysisView view;
    for (int empties = 1; empties <= 8; ++empties)
        for (uint64_t seed = 0; seed < 6; ++seed) {
            const Position p = at(100 * empties + seed, empties);
            const Result r = analyse(p, AnalysisMode::BestValue, 3, view, clock);
            EXPECT_EQ(r.value, ref::negamaxMargin(p)) << boardString(p);
            // The returned move carries no flag, so adding LEGAL_FLAG matches an entry only if
            // that square is both empty and marked legal.
            EXPECT_TRUE(std::any_of(p.empties, p.empties + p.emptyCount, [&](uint8_t e) {
                return e == (r.move | LEGAL_FLAG);
            })) << boardString(p);
        }
}

TEST_F(Analysis, TwoEmptiesCountTheSecondMoveOfTheSideToMove) {
    // a1 and h8 empty; black takes a1, white cannot answer on h8, black takes it too.
    std::string board(64, 'O');
    // With O to move, a1 turns b1 and makes it 60 discs to 3, a margin of 57. X has no move on h8,
    // so O also plays there, turns g8, g7 and h7 for 2 * 3 + 1 = 7 more, and the game ends at 64.
    board[0] = board[63] = '-';
    board[1] = 'X';   // b1
    board[62] = 'X';  // g8
    board[55] = 'X';  // h7
    board[54] = 'X';  // g7
    Position p{};
    int index;
    MoveList moves;
    std::string error;
    ASSERT_TRUE(parsePosition(board + " O", *stack, index, moves, error)) << error;
    // Copied out, because analyse writes its argument into slot 0 of this same stack.
    p = (*stack)[index];
    ASSERT_GT(mobilityOf(p, p.sideToMove), 0);
    NullAnalysisView view;
    const Result r = analyse(p, AnalysisMode::BestValue, 3, view, clock);
    EXPECT_EQ(r.value, ref::negamaxMargin(p));
    // -2 stands for no reply, which fits here as the opponent has no move.
    EXPECT_EQ(r.reply, -2);
}

TEST_F(Analysis, SilentAnalysisOnlyOpensAndClosesTheWindow) {
    RecordingView view(false);
    analyse(at(1, 14), AnalysisMode::AllWinLossDraw, 3, view, clock);
    EXPECT_EQ(view.log, (std::vector<std::string>{"open", "close"}));
    EXPECT_GT(view.steps, 0);
}

TEST_F(Analysis, AllWinLossDrawNamesEverySquareThroughTheViewRotation) {
    const Position p = at(2, 13);
    // The view names squares through the transposition while p and r stay in board coordinates, so
    // each expected square goes through applySymmetry before it is compared with the log.
    RecordingView view(true, int(Symmetry::Transpose));
    const Result r = analyse(p, AnalysisMode::AllWinLossDraw, 3, view, clock);
    ASSERT_GE(view.log.size(), 3u);
    EXPECT_EQ(view.log.front(), "open");
    EXPECT_EQ(view.log.back(), "close");
    std::set<int> cells, legal;
    for (const auto& l : view.log)
        if (l.rfind("cell ", 0) == 0) {
            EXPECT_EQ(l.substr(l.rfind(' ') + 1), "255");
            cells.insert(std::stoi(l.substr(5)));
        }
    std::set<int> expectedCells;
    for (int i = 0; i < p.emptyCount; ++i) {
        const int s = p.empties[i] & SQUARE_MASK;
        expectedCells.insert(applySymmetry(int(Symmetry::Transpose), s));
        if (p.empties[i] & LEGAL_FLAG) legal.insert(applySymmetry(int(Symmetry::Transpose), s));
    }
    EXPECT_EQ(cells, expectedCells);
    const auto notes = lastNotes(view);
    std::set<int> noted;
    int wins = 0;
    for (const auto& [cell, text] : notes) {
        noted.insert(cell);
        const bool word = text.find("[perde\x89]") != std::string::npos ||
                          text.find("[vince\x89]") != std::string::npos ||
                          text.find("[pari\x89\x89]") != std::string::npos;
        EXPECT_TRUE(word) << text;
        EXPECT_NE(text.find(" [ ] "), std::string::npos) << text;  // no mark in this phase
        if (text.find("vince") != std::string::npos) {
            ++wins;
            EXPECT_EQ(text.substr(text.size() - 3), " -2") << "a win shows no reply";
        }
    }
    EXPECT_EQ(noted, legal);
    NullAnalysisView silent;
    // The exact margin serves as the truth. Only signs are compared, since the win/loss/draw phase
    // settles who wins and not by how much: some move is marked as winning exactly when the margin
    // is above 0.
    const int truth = analyse(p, AnalysisMode::BestEndgame, 3, silent, clock).value;
    EXPECT_EQ(wins > 0, truth > 0);
    EXPECT_EQ((r.value > 0) - (r.value < 0), (truth > 0) - (truth < 0));
}

TEST_F(Analysis, DeepeningCapsAtEmptiesLessFourAndMarksEachDepth) {
    // Mode 1, depth 16, 12 empties: a first pass at 6, then iterations 7 and 8 only.
    RecordingView view(true);
    analyse(at(3, 12), AnalysisMode::BestValue, 16, view, clock);
    std::set<int> depths;
    for (const auto& l : view.log) {
        const size_t b = l.find('[');
        // Notes with a blank after the bracket carry no depth. Reading one digit is enough because
        // the cap of 12 - 4 = 8 keeps the depth below ten.
        if (l.rfind("note ", 0) == 0 && l[b + 1] != ' ') {
            EXPECT_EQ(uint8_t(l[b + 2]), 0xF8) << l;  // the degree sign
            depths.insert(l[b + 1] - '0');
        }
    }
    EXPECT_EQ(depths, (std::set<int>{6, 7, 8}));
}

TEST_F(Analysis, LaterMovesMustBeatTheBestByTheMargin) {
    // In mode 2 every move is searched with a full window: all values are exact at that depth,
    // and the reported value is the best of them with no margin; mode 1 adds 2.
    const Position p = at(4, 24);
    NullAnalysisView view;
    const Result all = analyse(p, AnalysisMode::AllValues, 4, view, clock);
    const Result best = analyse(p, AnalysisMode::BestValue, 4, view, clock);
    // Mode 1 stores a new best as its value plus 2: a move worth 10 is kept as 12, so a later one
    // needs 13. That both modes agree on the move is a property of this position, as a later move
    // worth 11 would win in mode 2 but not in mode 1.
    EXPECT_EQ(best.value, all.value + 2);
    EXPECT_EQ(best.move, all.move);
}

TEST_F(Analysis, StopBeforeTheFirstEndgameSearchReturnsLeavesNoMove) {
    const Position p = at(5, 7);
    // Seven empties go straight to the endgame search with no midgame pass before it, so a stop at
    // the first tick leaves the starting values in place.
    test::StopAfterTicks stop(1, STOP_USER);
    NullAnalysisView view;
    const Result r = analyse(p, AnalysisMode::BestEndgame, 3, view, stop);
    EXPECT_EQ(r.move, 0);
    EXPECT_EQ(r.value, -29999);
    EXPECT_EQ(r.reply, -2);
}

TEST_F(Analysis, StopAtAnyTickStillYieldsALegalMoveFromNineEmpties) {
    for (int n : {1, 2, 5, 20, 200}) {
        // At 22 empties a shallow midgame pass runs before any endgame search, and it must leave a
        // legal move even when the clock stops at the first tick.
        const Position p = at(6, 22);
        test::StopAfterTicks stop(n, STOP_BUDGET);
        NullAnalysisView view;
        const Result r = analyse(p, AnalysisMode::BestEndgame, 3, view, stop);
        EXPECT_TRUE(std::any_of(p.empties, p.empties + p.emptyCount, [&](uint8_t e) {
            return e == (r.move | LEGAL_FLAG);
        })) << n;
    }
}

TEST_F(Analysis, TimedMoveRunsTheEndgamePhasesAsTheBudgetAllows) {
    for (uint64_t seed = 7; seed < 10; ++seed) {
        const Position p = at(seed, 12);
        NullAnalysisView view;
        const Result exact = analyse(p, AnalysisMode::BestEndgame, 3, view, clock);
        test::StopAfterTicks full(-1, 0);
        const Result timed = analyse(p, AnalysisMode::TimedMove, 3, view, full);
        // If the first phase finds a draw, the exact phase is not needed, as 0 is already the
        // margin; after a win or a loss it has to run to reach this value.
        EXPECT_EQ(timed.value, exact.value);  // win/loss/draw, then the exact margin
        test::StopAfterTicks tight(-1, 0);
        tight.budget = 85;  // enough for win/loss/draw only
        const Result wld = analyse(p, AnalysisMode::TimedMove, 3, view, tight);
        EXPECT_EQ((wld.value > 0) - (wld.value < 0), (exact.value > 0) - (exact.value < 0));
        EXPECT_LE(std::abs(wld.value), 1);
    }
}

TEST_F(Analysis, ExactPhaseOnlyReportsAlternativesBetterThanTheValuePassedIn) {
    const Position p = at(11, 12);
    NullAnalysisView view;
    const Result exact = analyse(p, AnalysisMode::BestEndgame, 3, view, clock);
    const Result above =
        analyse(p, AnalysisMode::BestEndgame, 3, view, clock, int16_t(exact.value));
    EXPECT_EQ(above.value, exact.value);  // nothing beats it: the value passed in comes back
    // With one less than the exact margin passed in, a move has to reach exact.value to beat it,
    // so the value and the move must both come back as before.
    const Result below =
        analyse(p, AnalysisMode::BestEndgame, 3, view, clock, int16_t(exact.value - 1));
    EXPECT_EQ(below.value, exact.value);
    EXPECT_EQ(below.move, exact.move);
}

}  // namespace
}  // namespace kelpo
