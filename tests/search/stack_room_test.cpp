// The searches write only into the records of the 430-record stack, from the analysed entry on,
// even for a position analysed at the entry a game would hold it in.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "board/notation.h"
#include "search/analysis.h"
#include "search_fixture.h"

namespace kelpo {
namespace {

constexpr int GUARD = 64;
constexpr uint8_t FILL = 0xA5;

struct Case {
    const char* board;
    AnalysisMode mode;
    int depth;
};

TEST(StackRoom, DeepSearchesStayInsideTheStack) {
    test::loadRandomEdgeValues(3);
    const Case cases[] = {
        {"------------------XX-------XXOO---OXOO----X-OXX----O------------ O",
         AnalysisMode::BestValue, 12},
        {"--X------XXX----X-OOXX---OXOXX-----OO------O-------------------- O",
         AnalysisMode::AllValues, 9},
        {"OOOOOOOOXOOXXX--XXOOXOO-XOXOOO--XOOOOX--XOOXOO--XOOOOO--XXXX---- O",
         AnalysisMode::AllEndgames, 0},
        {"--O-------OOX---OOOXXXO-OOOOXOXXXXXOOXOXXXXXXOOXX-XXXXOX--XXXX-- X",
         AnalysisMode::AllWinLossDraw, 0},
    };
    std::vector<Position> area(STACK_SIZE + GUARD);
    auto parsed = std::make_unique<PositionStack>();
    int highest = 0;
    for (const Case& c : cases) {
        int index;
        MoveList moves;
        std::string error;
        ASSERT_TRUE(parsePosition(c.board, *parsed, index, moves, error)) << error;
        const Position p = (*parsed)[index];
        std::memset(area.data(), FILL, area.size() * sizeof(Position));
        // In a game the position with n empty squares sits at entry 60 - n or later.
        const int at = 60 - p.emptyCount;
        area[at] = p;
        NullSearchClock clock;
        NullAnalysisView view;
        SearchContext ctx(clock, view);
        int16_t best, value = -29999, reply;
        analysePosition(ctx, &area[at], c.mode, c.depth, best, value, reply);
        int top = STACK_SIZE + GUARD - 1;
        auto untouched = [&](int i) {
            const auto* b = reinterpret_cast<const uint8_t*>(&area[i]);
            for (size_t k = 0; k < sizeof(Position); ++k)
                if (b[k] != FILL) return false;
            return true;
        };
        while (top > at && untouched(top)) --top;
        for (int i = 0; i < at; ++i) EXPECT_TRUE(untouched(i)) << "entry " << i;
        EXPECT_LT(top, STACK_SIZE) << c.board;
        highest = std::max(highest, top);
    }
    std::cout << "highest entry written: " << highest << "\n";
}

}  // namespace
}  // namespace kelpo
