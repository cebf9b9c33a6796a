// The figures of a book: every reachable node once, by move number, on sound and damaged files.
#include "book/book_stats.h"

#include <numeric>

#include "book/book_fixture.h"

namespace kelpo::testing {
namespace {

TEST(BookStats, TheSeedCountsEachNodeOnceWhereTheWalkFirstMeetsIt) {
    MemoryBookStore seed = seedBook();
    const BookStats st = bookStats(seed, 35);
    EXPECT_EQ(st.records, 51u);
    EXPECT_EQ(st.nodes, 50u) << "shared chains are counted once";
    EXPECT_EQ(st.depth, 17);
    ASSERT_GE(st.nodesByMove.size(), 3u);
    EXPECT_EQ(st.nodesByMove[1], 4u);
    EXPECT_EQ(std::accumulate(st.nodesByMove.begin(), st.nodesByMove.end(), 0u), 50u);
    EXPECT_EQ(std::accumulate(st.playableByMove.begin(), st.playableByMove.end(), 0u), 0u);
    EXPECT_EQ(bookStats(seed, 0).playableByMove[1], 4u) << "seed scores are 0";
    EXPECT_FALSE(st.damaged);
}

TEST(BookStats, ALinkOutOfTheFileOrALoopEndsTheCount) {
    struct Case {
        uint32_t link;
        bool damaged;
    } cases[] = {{9999, true}, {1, false}};  // beyond the records; back to the root chain
    for (const Case& c : cases) {
        MemoryBookStore book = seedBook();
        BookNode n = nodeAt(book, 36);
        n.firstChild = c.link;
        ASSERT_TRUE(writeBookNode(book, 36, n));
        const BookStats st = bookStats(book, 35);
        EXPECT_EQ(st.nodes, 50u) << c.link;
        EXPECT_EQ(st.damaged, c.damaged) << c.link;
    }
}

}  // namespace
}  // namespace kelpo::testing
