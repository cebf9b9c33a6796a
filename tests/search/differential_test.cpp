// The engine against the plain reading of the searches on random positions: same values, best
// moves, hints, replies and node counts.
#include <gtest/gtest.h>

#include <memory>

#include "board/notation.h"
#include "reference_search.h"
#include "search/analysis.h"
#include "search/endgame_search.h"
#include "search/midgame_search.h"
#include "search_fixture.h"

namespace kelpo {
namespace {

using test::Rng;

// Engine and reference work on separate stacks, so neither can lean on child records the other
// left behind. The clock and view are the null ones because the reference has neither.
class Differential : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::loadRandomEdgeValues(7); }
    std::unique_ptr<PositionStack> engineStack = std::make_unique<PositionStack>();
    std::unique_ptr<PositionStack> refStack = std::make_unique<PositionStack>();
    NullSearchClock clock;
    NullAnalysisView view;
};

TEST_F(Differential, SolverMatchesPlainNegamaxAndLiteralLevels) {
    Rng rng(11);
    int checked = 0;
    for (int trial = 0; trial < 600; ++trial) {
        Position p;
        // randomPosition can fail, and such trials are skipped; the check after the loop keeps the
        // test from passing on too few positions.
        if (!test::randomPosition(rng, 7, p)) continue;
        // Exact margin with a wide window.
        SearchContext ctx(clock, view);
        EXPECT_EQ(solveLastEmpties(ctx, p, nullptr, -9999, 9999), ref::negamaxMargin(p));
        // Narrow and offset windows: the fail-soft values and the node counts.
        const int lo = rng.below(40) - 20, hi = lo + 1 + rng.below(12);
        ref::Ref r;
        SearchContext c2(clock, view);
        ASSERT_EQ(solveLastEmpties(c2, p, nullptr, lo, hi), r.solve(p, lo, hi))
            << boardString(p) << " " << lo << " " << hi;
        ASSERT_EQ(c2.nodes, r.nodes) << boardString(p);
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

TEST_F(Differential, MidgameRootMatchesReference) {
    Rng rng(12);
    for (int trial = 0; trial < 300; ++trial) {
        Position p;
        const int empties = 8 + rng.below(45);
        if (!test::randomPosition(rng, empties, p)) continue;
        const int depth = 1 + rng.below(empties > 30 ? 4 : 5);
        // 29999 amounts to no cutoff, as finished games score at most 64 * 128 = 8192; about a
        // quarter of the trials use a low one to exercise early stops.
        const int cutoff = rng.below(4) == 0 ? rng.below(600) - 300 : 29999;
        // A hint is an index into the children in list order, so it has to stay below the number
        // of legal moves; -1 means none.
        int16_t hint = int16_t(rng.below(3) == 0 ? rng.below(mobilityOf(p, p.sideToMove)) : -1);
        (*engineStack)[0] = p;
        (*refStack)[0] = p;
        SearchContext ctx(clock, view);
        ctx.setRoom(*engineStack);
        ref::Ref r;
        // -5 is neither a square nor the -1 of a pass, so if just one of the two searches fails to
        // write its best move, the comparison shows it.
        int16_t h1 = hint, h2 = hint, b1 = -5, b2 = -5;
        const int v1 =
            searchMidgameRoot(ctx, (*engineStack)[0], &(*engineStack)[1], h1, b1, cutoff, depth);
        const int v2 = r.midgameRoot((*refStack)[0], &(*refStack)[1], h2, b2, cutoff, depth);
        ASSERT_EQ(v1, v2) << boardString(p) << " depth " << depth << " cutoff " << cutoff;
        ASSERT_EQ(h1, h2);
        ASSERT_EQ(b1, b2);
        ASSERT_EQ(ctx.nodes, r.nodes) << boardString(p) << " depth " << depth;
    }
}

TEST_F(Differential, EndgameRootMatchesReference) {
    Rng rng(13);
    for (int trial = 0; trial < 200; ++trial) {
        Position p;
        const int empties = 3 + rng.below(12);
        if (!test::randomPosition(rng, empties, p)) continue;
        int alpha = -9999, beta = 9999;
        // About half the trials keep the full window; the others use one that is 1 to 6 discs wide
        // and near a level score, so that cutoffs come into play.
        if (rng.below(2)) {
            alpha = rng.below(30) - 15;
            beta = alpha + 1 + rng.below(6);
        }
        (*engineStack)[0] = p;
        (*refStack)[0] = p;
        SearchContext ctx(clock, view);
        ctx.setRoom(*engineStack);
        ref::Ref r;
        int16_t h1 = -1, h2 = -1, b1 = -5, b2 = -5;
        const int v1 =
            searchEndgameRoot(ctx, (*engineStack)[0], &(*engineStack)[1], h1, b1, alpha, beta);
        const int v2 = r.endgameRoot((*refStack)[0], &(*refStack)[1], h2, b2, alpha, beta);
        ASSERT_EQ(v1, v2) << boardString(p) << " " << alpha << " " << beta;
        ASSERT_EQ(h1, h2);
        ASSERT_EQ(b1, b2);
        ASSERT_EQ(ctx.nodes, r.nodes) << boardString(p);
        // The plain negamax prunes nothing, so it is consulted only for the full window and at
        // most nine empties.
        if (alpha == -9999 && empties <= 9) {
            EXPECT_EQ(v1, ref::negamaxMargin(p)) << boardString(p);
        }
    }
}

TEST_F(Differential, AnalysisMatchesReferenceInEveryMode) {
    Rng rng(14);
    int checked = 0;
    for (int trial = 0; trial < 240; ++trial) {
        Position p;
        const int empties = 1 + rng.below(16);
        if (!test::randomPosition(rng, empties, p)) continue;
        // The mode follows the trial number, so modes 1 to 6 take turns and a skipped position
        // also skips its turn.
        const int mode = 1 + trial % 6;
        const int depth = 1 + rng.below(5);
        const int16_t valueIn = int16_t(rng.below(4) == 0 ? rng.below(20) - 10 : -29999);
        (*engineStack)[0] = p;
        (*refStack)[0] = p;
        SearchContext ctx(clock, view);
        ref::Ref r;
        const auto [m1, v1, r1] =
            analysePosition(ctx, *engineStack, AnalysisMode(mode), depth, valueIn);
        int16_t m2 = -9, v2 = valueIn, r2 = -9;
        r.analyse(&(*refStack)[0], mode, depth, m2, v2, r2);
        ASSERT_EQ(m1, m2) << boardString(p) << " mode " << mode << " depth " << depth;
        ASSERT_EQ(v1, v2) << boardString(p) << " mode " << mode << " depth " << depth;
        ASSERT_EQ(r1, r2) << boardString(p) << " mode " << mode << " depth " << depth;
        ASSERT_EQ(ctx.nodes, r.nodes) << boardString(p) << " mode " << mode;
        ++checked;
    }
    EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace kelpo
