/*
 * Checks how a stored answer is chosen for the side to move: by score, by a lower limit on the
 * score, or at random from a tick count. The fixture holds a seed book and a game after c4; tests
 * change scores or moves in the store before asking. A recording view shows what the lookup
 * displays, which is independent of whether it returns a move.
 */
#include <gtest/gtest.h>

#include "book/book_lookup.h"
#include "book_fixture.h"
#include "platform/ticks.h"

namespace kelpo::testing {
namespace {

struct RecordingView final : BookView {
    struct Draw {
        std::string square;
        int side;
        int score;
    };
    std::vector<Draw> draws;
    std::vector<std::pair<std::string, int>> cells;
    void drawBookScore(Square s, int side, int score) override {
        draws.push_back({squareName(s), side, score});
    }
    void setCell(Square s, uint8_t content) override { cells.emplace_back(squareName(s), content); }
};

// Reads the node first so that its move, symmetry and links survive the write.
void setScore(BookStore& store, uint32_t index, int score) {
    BookNode n = nodeAt(store, index);
    n.score = int16_t(score);
    writeBookNode(store, index, n);
}

// After c4 the seed answers c3, e3 and c5 (records 5, 6, 7), all legal for white.
class BookLookupTest : public ::testing::Test {
  protected:
    // The default ticks value is an empty function, so tests that ask for a random choice pass
    // their own clock.
    Square lookup(BookView* view, int cut, bool random, const BookTicks& ticks = {}) {
        return lookupBookMove(store, *game.stack, game.moves, game.count, WHITE, view, cut, random,
                              ticks);
    }
    MemoryBookStore store = seedBook();
    Game game = play("c4");
};

TEST_F(BookLookupTest, BelowTheCutNothingIsPlayedButEverythingIsShown) {
    setScore(store, 6, 20);
    RecordingView view;
    // The best score, 20, is under the cut of 35, so no move is returned, yet all three answers
    // are drawn in chain order.
    EXPECT_EQ(lookup(&view, 35, false), -1);
    ASSERT_EQ(view.draws.size(), 3u);
    EXPECT_EQ(view.draws[0].square, "c3");
    EXPECT_EQ(view.draws[0].side, WHITE);
    EXPECT_EQ(view.draws[0].score, 0);
    EXPECT_EQ(view.draws[1].square, "e3");
    EXPECT_EQ(view.draws[1].score, 20);
    EXPECT_EQ(view.draws[2].square, "c5");
    EXPECT_EQ(view.cells,
              (std::vector<std::pair<std::string, int>>{{"c3", 0x9D}, {"e3", 0x9D}, {"c5", 0x9D}}));
}

TEST_F(BookLookupTest, BestScoreWinsAndTheChainBreaksTies) {
    EXPECT_EQ(squareName(lookup(nullptr, 0, false)), "c3");  // all 0: the first in the chain
    setScore(store, 6, 40);
    setScore(store, 7, 40);
    // e3 and c5 both have 40 and e3 comes first in the chain; one more point for c5 is enough to
    // turn the choice.
    EXPECT_EQ(squareName(lookup(nullptr, 35, false)), "e3");
    setScore(store, 7, 41);
    EXPECT_EQ(squareName(lookup(nullptr, 35, false)), "c5");
}

TEST_F(BookLookupTest, RandomChoiceUsesTheTicksOnlyAmongSeveral) {
    VirtualTicks clock;
    clock.set(7);
    int reads = 0;
    const BookTicks ticks = [&] {
        ++reads;
        return clock.now();
    };
    setScore(store, 7, 50);
    // Only c5, with 50, reaches the cut of 35, so there is nothing to draw lots for and the clock
    // stays unread.
    EXPECT_EQ(squareName(lookup(nullptr, 35, true, ticks)), "c5");
    EXPECT_EQ(reads, 0);
    // At cut 0 all three answers qualify, since a score equal to the cut counts. The tick count
    // picks by position in the chain, so e3 wins with 0 although c5 has 50.
    EXPECT_EQ(squareName(lookup(nullptr, 0, true, ticks)), "e3");  // 7 mod 3 = 1
    clock.advance(1);
    // The clock now stands at 8, and 8 mod 3 = 2 selects the third answer.
    EXPECT_EQ(squareName(lookup(nullptr, 0, true, ticks)), "c5");
    EXPECT_EQ(reads, 2);
}

TEST_F(BookLookupTest, IllegalAnswersAndPathsOffTheBookGiveNothing) {
    BookNode n = nodeAt(store, 5);
    n.move = 0;  // a1: never legal this early
    writeBookNode(store, 5, n);
    RecordingView view;
    EXPECT_EQ(squareName(lookup(&view, 0, false)), "e3");
    // The illegal answer is left out of the display as well as the choice, so two draws remain.
    EXPECT_EQ(view.draws.size(), 2u);

    const Game off = play("f5f6c4c3");
    // The cut of -128 shuts out no score, so -1 can only come from the path being off the book.
    EXPECT_EQ(lookupBookMove(store, *off.stack, off.moves, off.count, BLACK, &view, -128, false),
              -1);
    // A book file that does not exist gives the same -1 as a position without answers.
    EXPECT_EQ(lookupBookMove("/nonexistent/K5Albero.Dat", *game.stack, game.moves, game.count,
                             WHITE, nullptr, -128, false),
              -1);
}

}  // namespace
}  // namespace kelpo::testing
