// The time a manager gives one side: main time, then Canadian byo-yomi periods.
#include <gtest/gtest.h>

#include "app/cli/engine_move.h"

namespace kelpo::cli {
namespace {

struct Left {
    int32_t total, thisMove;
};

Left left(const MatchClock& c) {
    return {c.total(), c.forThisMove()};
}

TEST(MatchClock, MainTimeThenPeriods) {
    struct Case {
        const char* what;
        TimeSettings settings;
        std::vector<int32_t> moves;  // ticks each move took
        Left after;
    } const cases[] = {
        {"sudden death", {1000, 0, 0}, {100, 250}, {650, 650}},
        {"sudden death, fallen", {100, 0, 0}, {150}, {0, 0}},
        {"main time with a period to come", {1000, 300, 10}, {100}, {1200, 930}},
        // 50 ticks of main time left; the next move takes 80: 30 of the period's 300.
        {"into the period", {150, 300, 10}, {100, 80}, {270, 30}},
        {"a period used up starts a new one", {0, 300, 2}, {100, 100}, {300, 150}},
        {"a period overrun falls", {0, 300, 2}, {100, 250}, {0, 0}},
    };
    for (const Case& c : cases) {
        MatchClock clock;
        clock.reset(c.settings);
        for (int32_t m : c.moves) clock.charge(m);
        const Left got = left(clock);
        EXPECT_EQ(got.total, c.after.total) << c.what;
        EXPECT_EQ(got.thisMove, c.after.thisMove) << c.what;
    }
}

TEST(MatchClock, TheManagersWordOverrides) {
    MatchClock clock;
    clock.reset({1000, 300, 10});
    clock.charge(400);
    clock.setLeft(700, 0);  // it counted less than we did
    EXPECT_EQ(left(clock).total, 1000);
    clock.setLeft(200, 4);  // in a period: 200 ticks for 4 moves
    EXPECT_EQ(left(clock).total, 200);
    EXPECT_EQ(left(clock).thisMove, 50);
    // A byo-yomi the settings never mentioned is taken as the manager says.
    MatchClock told;
    told.reset({1000, 0, 0});
    told.setLeft(90, 3);
    told.charge(30);
    told.charge(30);
    told.charge(20);
    EXPECT_EQ(left(told).total, 90);
}

TEST(MatchClock, SecondsToTicks) {
    EXPECT_EQ(secondsToTicks(60), 1092);
    EXPECT_EQ(secondsToTicks(1.0), 18);
    EXPECT_EQ(secondsToTicks(-3), 0);
    EXPECT_EQ(secondsToTicks(1e12), INT32_MAX);
}

}  // namespace
}  // namespace kelpo::cli
