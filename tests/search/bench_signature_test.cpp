// The bench signature: any change to it is a change of the search's behaviour. Checked in every
// build type, so optimised and unoptimised code are seen to search the same trees.
#include <gtest/gtest.h>

#include <memory>

#include "board/notation.h"
#include "board/tables.h"
#include "search/analysis.h"
#include "search/bench_set.h"

namespace kelpo {
namespace {

constexpr uint64_t BENCH_SIGNATURE = 5567156;

TEST(Bench, NodeSignatureIsStable) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    loadBenchEdgeValues();
    auto stack = std::make_unique<PositionStack>();
    uint64_t nodes = 0;
    for (const BenchCase& c : benchCases()) {
        int index;
        MoveList moves;
        std::string error;
        ASSERT_TRUE(parsePosition(c.board, *stack, index, moves, error)) << error;
        NullSearchClock clock;
        NullAnalysisView view;
        SearchContext ctx(clock, view);
        analysePosition(ctx, std::span<Position>(*stack).subspan(size_t(index)), c.mode, c.depth);
        nodes += ctx.nodes;
    }
    EXPECT_EQ(nodes, BENCH_SIGNATURE);
}

}  // namespace
}  // namespace kelpo
