// The backward analysis of a whole game, checked against independent solves of each position.
#include "control/game_analysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/game_fixture.h"
#include "search/analysis.h"
#include "search/search_clock.h"

namespace kelpo {
namespace {

// A tournament game that fills the board, with white passing before move 57.
constexpr const char* PASS_GAME =
    "f5d6c5f4e3c6e6g5g6f6e7f7h4f3e8d7c4h5h6g4h3e2d3b6c3b4b3b5c2d2a5a6a4c7a7d8f1e1g3f8c1d1f2g7b8"
    "c8h8a8b7h7b2a3a2a1b1g8g2g1h1h2";

// Raises the stop once the row of stack index `stopAt` is done, and notes what each row cost.
class Recorder final : public GameAnalysisListener {
  public:
    // Keeps references to the clock and the search context. The context is a local of run(), so
    // once run() has returned only the recorded numbers may be read.
    Recorder(NullSearchClock& c, SearchContext& x, int last) : clock(c), ctx(x), stopAt(last) {}
    // Called when the value of the played move is known. The node count at that moment marks where
    // the search for a better move begins.
    void valueFound(int, int r, const GameAnalysisTable&) override {
        if (r == 0) nodesAtFirstValue = ctx.nodes;
        nodesAtValue = ctx.nodes;
    }
    // The nodes spent since valueFound are the cost of looking for a better move. Calls with a
    // negative row carry no table row and are skipped.
    void rowDone(int i, int r, const GameAnalysisTable&) override {
        if (r < 0) return;
        rows.push_back({i, ctx.nodes - nodesAtValue});
        // Rows run from the end of the game towards its start, so the stop is raised at the first
        // index that is not above stopAt.
        if (i <= stopAt) clock.stopValue = STOP_USER;
    }
    struct Row {
        int index;
        uint64_t betterNodes;  // what the search for a better move cost
    };
    NullSearchClock& clock;
    SearchContext& ctx;
    int stopAt;
    // Starts at 1 so that a test expecting 0 fails if valueFound was never called for row 0.
    uint64_t nodesAtFirstValue = 1, nodesAtValue = 0;
    std::vector<Row> rows;
};

// Pairs the analysis under test with a separate solve of single positions. Both read game->stack,
// so a test that changes an entry must replay the moves before relying on it again.
class GameAnalysisTest : public GameTest {
  protected:
    // Analyses the game on the board back to the row of index stopAt.
    GameAnalysisOutcome run(int mode, int stopAt, int length = -1) {
        // The stack as the analysis screen replays it.
        int lastMove = -1;
        replayMoves(game->stack, game->moveList, 0, lastMove);
        NullAnalysisView view;
        SearchContext ctx(clock, view);
        recorder = std::make_unique<Recorder>(clock, ctx, stopAt);
        GameAnalysisRequest rq;
        rq.stack = &game->stack;
        rq.moves = &game->moveList;
        rq.length = length < 0 ? game->currentIndex : length;
        rq.mode = mode;
        // The recorder leaves the clock stopped, and a second run in the same test would end at
        // once without this reset.
        clock.stopValue = STOP_NONE;
        return analyseGame(ctx, rq, table, *recorder);
    }
    // The exact value of stack entry i + 1 for the side to move in entry i.
    int solvedAfter(int i) {
        const Position& before = game->stack[size_t(i)];
        // The position is copied to a separate stack, which gives the solver its own room and
        // leaves the game's entries alone.
        Position& after = scratch[0];
        after = game->stack[size_t(i) + 1];
        const int s = before.sideToMove;
        // The side to move has no move only when the game is over, since a pass has already handed
        // the turn back.
        if (mobilityOf(after, after.sideToMove) == 0) return finalMargin(after, s);
        // The fixture's clock may still hold the stop raised by the recorder, so the check uses a
        // clock of its own.
        NullSearchClock quiet;
        NullAnalysisView view;
        SearchContext ctx(quiet, view);
        ctx.setRoom(scratch);
        const int value = analysePosition(ctx, scratch, AnalysisMode::BestEndgame, 16).value;
        // The solver's value is for the side to move in the later position. It changes sign if the
        // turn has passed to the opponent, but not after a pass: +6 for the same side stays +6.
        return after.sideToMove == s ? value : -value;
    }
    NullSearchClock clock;
    std::unique_ptr<Recorder> recorder;
    GameAnalysisTable table;
    PositionStack scratch{};
};

TEST_F(GameAnalysisTest, ExactRowsAgreeWithSolvingEachPosition) {
    play(PASS_GAME);
    const GameAnalysisOutcome out = run(5, 50);
    EXPECT_TRUE(out.stopped);
    ASSERT_EQ(table.count, 10);  // indices 59..50, the stop keeps the completed rows
    EXPECT_EQ(table.length, 60);
    EXPECT_EQ(recorder->nodesAtFirstValue, 0u);  // the board was filled: no search for row 0
    EXPECT_EQ(table.playedValue[0], finalMargin(game->stack[60], game->stack[59].sideToMove));
    bool sawPass = false;
    for (int r = 0; r < table.count; ++r) {
        const int i = 59 - r;
        const Position& before = game->stack[size_t(i)];
        const size_t ri = size_t(r);
        // A played move is stored as its square, plus 64 for white: f5 is 37 for black and 101 for
        // white.
        EXPECT_EQ(table.played[ri] % 64, game->moveList[size_t(i)]);
        EXPECT_EQ(table.played[ri] >= 64, before.sideToMove == WHITE);
        EXPECT_EQ(table.playedValue[ri], solvedAfter(i)) << "row " << r;
        // Two entries in a row with the same side to move mean that the opponent passed between
        // them. Row 0 is left out because the game ends after it.
        sawPass = sawPass || (r > 0 && game->stack[size_t(i) + 1].sideToMove == before.sideToMove);
        if (mobilityOf(before, before.sideToMove) == 1) {
            EXPECT_EQ(recorder->rows[ri].betterNodes, 0u) << "single move, row " << r;
            EXPECT_EQ(table.better[ri], -1);
        }
        if (table.better[ri] >= 0) {
            // The better move, played instead, is worth what the row says.
            EXPECT_GT(table.bestValue[ri], table.playedValue[ri]);
            // The better move overwrites entry i + 1 of the game, so that solvedAfter can value it
            // just as it values the played one.
            PositionStack& st = game->stack;
            Position& alt = st[size_t(i) + 1];
            ASSERT_EQ(playSquare(before, alt, table.better[ri]), 1);
            recountPosition(alt);
            markLegalMoves(alt, alt.sideToMove);
            markLegalMoves(alt, opponent(alt.sideToMove));
            // If the opponent cannot answer, the turn goes back to the mover, and the legal moves
            // are marked again for whoever is now to move. If neither side can move, solvedAfter
            // takes the final margin.
            if (mobilityOf(alt, alt.sideToMove) == 0) alt.sideToMove = uint8_t(before.sideToMove);
            markLegalMoves(alt, alt.sideToMove);
            EXPECT_EQ(table.bestValue[ri], solvedAfter(i)) << "better move, row " << r;
            int lastMove = -1;
            // Replaying from i puts the game's own move back into entry i + 1.
            replayMoves(st, game->moveList, i, lastMove);
        } else {
            EXPECT_EQ(table.bestValue[ri], table.playedValue[ri]);
        }
    }
    EXPECT_TRUE(sawPass) << "the game should pass inside the analysed rows";
}

// Mode 5 supplies the exact margins against which mode 3 is checked. The first table is copied
// because the second run writes into the same one.
TEST_F(GameAnalysisTest, WinLossDrawRowsKeepMarginsFromIndex52AndLeaveWinsAlone) {
    play(FULL_GAME);
    run(5, 47);
    const GameAnalysisTable exact = table;
    run(3, 47);
    // Indices 59 down to 47 make 13 rows.
    ASSERT_EQ(table.count, 13);
    EXPECT_EQ(table.mode, 3);
    bool sawWin = false;
    for (int r = 0; r < table.count; ++r) {
        const size_t ri = size_t(r);
        const int i = 59 - r;
        if (i >= EXACT_FROM_INDEX) {
            EXPECT_EQ(table.playedValue[ri], exact.playedValue[ri]) << "row " << r;
            EXPECT_EQ(table.bestValue[ri], exact.bestValue[ri]) << "row " << r;
            continue;
        }
        // Earlier rows hold just the sign of the margin: +14 becomes 1, -6 becomes -1 and a draw
        // stays 0.
        const int sign = exact.playedValue[ri] > 0 ? 1 : exact.playedValue[ri] < 0 ? -1 : 0;
        EXPECT_EQ(table.playedValue[ri], sign) << "row " << r;
        if (sign > 0) {
            sawWin = true;
            EXPECT_EQ(table.better[ri], -1) << "a winning move is not questioned, row " << r;
        }
    }
    // Without a won row the check on winning moves would have passed without testing anything.
    EXPECT_TRUE(sawWin);
}

// Two characters a move give 56 moves, so the last one has index 55. The board is not full after
// it, and even row 0 needs a search.
TEST_F(GameAnalysisTest, UnfinishedGameSearchesItsLastMove) {
    play(std::string(FULL_GAME).substr(0, 2 * 56));
    const GameAnalysisOutcome out = run(5, 54);
    ASSERT_EQ(table.count, 2);
    EXPECT_GT(recorder->nodesAtFirstValue, 0u);
    EXPECT_EQ(table.playedValue[0], solvedAfter(55));
    EXPECT_EQ(table.playedValue[1], solvedAfter(54));
    EXPECT_GE(out.searches, 1);
}

// After 26 moves the last index is 25, just below the first row at index 26. Nothing is searched,
// and the recorder has no row at which to raise a stop.
TEST_F(GameAnalysisTest, ShortGameGivesAnEmptyTable) {
    play(std::string(FULL_GAME).substr(0, 2 * 26));
    const GameAnalysisOutcome out = run(5, 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.length, 26);
    EXPECT_EQ(out.searches, 0);
    EXPECT_FALSE(out.stopped);
}

// The 33 steps from the first row to the last cover 320, so the distance between rows is not a
// whole number.
TEST(GameAnalysisRows, RowsStepFromMove27ToMove60) {
    EXPECT_EQ(analysisRowY(26), 61);
    EXPECT_EQ(analysisRowY(59), 381);
}

}  // namespace
}  // namespace kelpo
