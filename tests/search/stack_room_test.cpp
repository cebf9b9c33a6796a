// The searches write only into the records they are given, from the analysed entry on, however
// deep the position would take them: where the children of a node do not fit the search stops.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <span>
#include <vector>

#include "board/notation.h"
#include "board/tables.h"
#include "search/analysis.h"
#include "search/endgame_search.h"
#include "search/midgame_search.h"
#include "search_fixture.h"

namespace kelpo {
namespace {

// Far more records past the stack than any search could overrun, so that a write past it lands
// here and is seen rather than corrupting the heap.
constexpr int GUARD = 1200;
constexpr uint8_t FILL = 0xA5;

// A stack of STACK_SIZE records followed by a filled guard, and the writes seen in it.
struct GuardedStack {
    std::vector<Position> area = std::vector<Position>(STACK_SIZE + GUARD);
    void fill() { std::memset(area.data(), FILL, area.size() * sizeof(Position)); }
    bool untouched(int i) const {
        const auto* b = reinterpret_cast<const uint8_t*>(&area[size_t(i)]);
        for (size_t k = 0; k < sizeof(Position); ++k)
            if (b[k] != FILL) return false;
        return true;
    }
    // The highest record written, or -1.
    int top() const {
        int t = int(area.size()) - 1;
        while (t >= 0 && untouched(t)) --t;
        return t;
    }
    std::span<Position> from(int at, int end = STACK_SIZE) {
        return std::span<Position>(area).subspan(size_t(at), size_t(end - at));
    }
};

Position parsed(const char* text) {
    auto stack = std::make_unique<PositionStack>();
    int index;
    MoveList moves;
    std::string error;
    EXPECT_TRUE(parsePosition(text, *stack, index, moves, error)) << error;
    return (*stack)[index];
}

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
    GuardedStack g;
    int highest = 0;
    for (const Case& c : cases) {
        const Position p = parsed(c.board);
        g.fill();
        // In a game the position with n empty squares sits at entry 60 - n or later.
        const int at = 60 - p.emptyCount;
        g.area[size_t(at)] = p;
        NullSearchClock clock;
        NullAnalysisView view;
        SearchContext ctx(clock, view);
        analysePosition(ctx, g.from(at), c.mode, c.depth);
        for (int i = 0; i < at; ++i) EXPECT_TRUE(g.untouched(i)) << "entry " << i;
        EXPECT_LT(g.top(), STACK_SIZE) << c.board;
        EXPECT_EQ(clock.stopRequest(), STOP_NONE) << c.board;
        highest = std::max(highest, g.top());
    }
    std::cout << "highest entry written: " << highest << "\n";
}

// Budget running low from the start, so that the deepening ends after its first full
// iteration; the stop comes a few ticks into the endgame phase.
class StopInTheEndgamePhase final : public SearchClock {
  public:
    explicit StopInTheEndgamePhase(int ticks) : SearchClock(&value), left_(ticks) {}
    void tick() override {
        if (armed_ && --left_ == 0 && value == STOP_NONE) value = STOP_BUDGET;
    }
    int16_t budgetLeftPercent() override {
        armed_ = true;  // asked at the end of a deepening iteration
        return 30;
    }
    int16_t value = STOP_NONE;

  private:
    bool armed_ = false;
    int left_;
};

// Positions far from the end in the endgame modes: a stop makes the endgame search play on
// along one line to the end of the game, and from there the top of the stack is soon reached.
// The search stops there instead, having written nothing outside the stack.
TEST(StackRoom, EndgameModesFarFromTheEndStopAtTheTopOfTheStack) {
    GuardedStack g;
    int noRoom = 0, runs = 0;
    for (uint64_t edges : {0, 4, 7}) {
        if (edges == 0) {
            ASSERT_EQ(buildAllTables("/nonexistent"), 1);  // every edge value 0
        } else {
            test::loadRandomEdgeValues(edges);
        }
        test::Rng rng(40 + edges);
        for (int empties : {35, 42, 50, 56, 60}) {
            Position p;
            while (!test::randomPosition(rng, empties, p)) {
            }
            for (AnalysisMode mode : {AnalysisMode::WinLossDraw, AnalysisMode::AllWinLossDraw,
                                      AnalysisMode::BestEndgame, AnalysisMode::AllEndgames}) {
                const int at = int(rng.below(60 - empties + 1));
                g.fill();
                g.area[size_t(at)] = p;
                StopInTheEndgamePhase clock(1 + rng.below(40));
                NullAnalysisView view;
                SearchContext ctx(clock, view);
                analysePosition(ctx, g.from(at), mode, 16);
                for (int i = 0; i < at; ++i) ASSERT_TRUE(g.untouched(i)) << "entry " << i;
                ASSERT_LT(g.top(), STACK_SIZE) << boardString(p) << " mode " << int(mode);
                EXPECT_NE(clock.stopRequest(), STOP_NONE);
                noRoom += clock.stopRequest() == STOP_NO_ROOM;
                ++runs;
            }
        }
    }
    std::cout << noRoom << " of " << runs << " reached the top of the stack\n";
    EXPECT_GT(noRoom, 10);
}

// Every search given a room too small for it: the midgame and endgame nodes and the ordering
// searches all stop at its end; given room enough, the same search finds what it finds with the
// whole stack.
TEST(StackRoom, EverySearchStopsAtTheEndOfItsRoom) {
    test::loadRandomEdgeValues(5);
    test::Rng rng(42);
    GuardedStack g;
    constexpr int AT = 200;
    int cut = 0;
    for (int trial = 0; trial < 12; ++trial) {
        Position p;
        const int empties = trial < 6 ? 12 + trial : 20 + 2 * trial;
        while (!test::randomPosition(rng, empties, p)) {
        }
        struct Run {
            int top, value, hint, best, stop;
            uint64_t nodes;
        };
        auto search = [&](int end) {
            g.fill();
            g.area[size_t(AT)] = p;
            NullSearchClock clock;
            NullAnalysisView view;
            SearchContext ctx(clock, view);
            ctx.setRoom(g.from(AT, end));
            int16_t hint = -1, best = -5;
            Position& root = g.area[size_t(AT)];
            const int v = empties < 18
                              ? searchEndgameRoot(ctx, root, &root + 1, hint, best, -64, 64)
                              : searchMidgameRoot(ctx, root, &root + 1, hint, best, 29999, 8);
            return Run{g.top(), v, hint, best, clock.stopRequest(), ctx.nodes};
        };
        const Run whole = search(STACK_SIZE);
        ASSERT_EQ(whole.stop, STOP_NONE);
        for (int room : {1, 2, 8, 20, 45}) {
            const Run r = search(AT + room);
            ASSERT_LT(r.top, AT + room) << boardString(p) << " room " << room;
            if (whole.top < AT + room) {
                EXPECT_EQ(r.stop, STOP_NONE);
                EXPECT_EQ(r.value, whole.value);
                EXPECT_EQ(r.best, whole.best);
                EXPECT_EQ(r.nodes, whole.nodes);
            } else {
                EXPECT_EQ(r.stop, STOP_NO_ROOM) << boardString(p) << " room " << room;
                ++cut;
            }
        }
        // A whole analysis with room for its root alone, or not even that.
        for (int room : {0, 1, int(mobilityOf(p, p.sideToMove))}) {
            g.fill();
            g.area[AT] = p;
            NullSearchClock clock;
            NullAnalysisView view;
            SearchContext ctx(clock, view);
            analysePosition(ctx, g.from(AT, AT + room), AnalysisMode::AllEndgames, 16);
            ASSERT_LT(g.top(), AT + std::max(room, 1)) << boardString(p) << " room " << room;
            EXPECT_EQ(clock.stopRequest(), STOP_NO_ROOM);
        }
    }
    EXPECT_GT(cut, 20);
}

// A board given square by square can have more legal moves than any game reaches; each of
// them has its reply-hint slot.
TEST(StackRoom, ABoardWithTheMostLegalMovesHasAHintSlotForEach) {
    test::loadRandomEdgeValues(6);
    const Position p = parsed("---------OO-OXO--OXXXXO---O---X--OOXOO---XO--XXO-OOX-OOX-------- X");
    ASSERT_GE(mobilityOf(p, BLACK), 35);
    ASSERT_LE(mobilityOf(p, BLACK), REPLY_HINT_SLOTS);
    auto stack = std::make_unique<PositionStack>();
    (*stack)[0] = p;
    NullSearchClock clock;
    test::RecordingView view(true);
    SearchContext ctx(clock, view);
    analysePosition(ctx, *stack, AnalysisMode::AllValues, 4);
    int notes = 0;
    for (const auto& line : view.log) notes += line.rfind("note ", 0) == 0;
    // Every move annotated at each of the depths 3 and 4.
    EXPECT_EQ(notes, 2 * mobilityOf(p, BLACK));
}

}  // namespace
}  // namespace kelpo
