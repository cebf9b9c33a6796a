// The search the program picks for its own move.
#include <gtest/gtest.h>

#include "control/program_move.h"

namespace kelpo {
namespace {

TEST(ProgramMove, SearchPlanByEmptiesLevelAndClock) {
    struct Case {
        int empties, level;
        int32_t remaining;
        SearchPlan plan;
    };
    using enum AnalysisMode;
    const Case cases[] = {
        {15, 0, 1000, {BestEndgame, 16, 750}},   // exact from 15 empties on
        {15, 12, 1000, {BestEndgame, 16, 750}},  // even when a level is set
        {1, 8, 19, {BestEndgame, 16, 14}},
        {16, 12, 1000, {BestValue, 12, 20000000}},  // a level: its depth and no time limit
        {59, 6, 5, {BestValue, 6, 20000000}},
        {16, 0, 1000, {TimedMove, 16, 666}},  // (r + r) / 3
        {20, 0, 1000, {TimedMove, 16, 666}},
        {21, 0, 1000, {TimedMove, 16, 277}},  // r * 5 / (E - 12) / 2, truncated twice
        {24, 0, 1000, {TimedMove, 16, 208}},
        {25, 0, 1000, {BestValue, 16, 192}},
        {60, 0, 5460, {BestValue, 16, 284}},
        {25, 0, 500000000, {BestValue, 16, 96153846}},  // 32-bit products of a large clock
    };
    for (const Case& c : cases) {
        const SearchPlan p = programSearchPlan(c.empties, c.level, c.remaining);
        EXPECT_EQ(p.mode, c.plan.mode) << c.empties << " " << c.level;
        EXPECT_EQ(p.depth, c.plan.depth) << c.empties << " " << c.level;
        EXPECT_EQ(p.budget, c.plan.budget) << c.empties << " " << c.level << " " << c.remaining;
    }
}

}  // namespace
}  // namespace kelpo
