// The book a new user starts with: its size, the named openings in it, and its answers as the
// program plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "board/notation.h"
#include "board/tables.h"
#include "book/book_lookup.h"
#include "book/book_stats.h"
#include "book/opening_names.h"
#include "book_builder.h"

namespace kelpo::bookgen {
namespace {

// Reads the book from the data directory into memory afresh for each test and checks it three
// ways: figures for the whole store, the answers held along each named opening line, and the
// square the lookup picks. The tables are built once, before the first of these tests.
// BOOK_START_CUT_VALUE is the bar for a playable answer throughout.
const std::filesystem::path SHIPPED = std::filesystem::path(KELPO_DATA_DIR) / BOOK_FILE_NAME;

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// check the result.
std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Joins the first n squares into a transcript; n must not exceed the path's length, and 0 gives an
// empty text, the position before move one.
std::string text(const MovePath& p, std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += squareName(p[i]);
    return t;
}

class ShippedBook : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
    void SetUp() override {
        bytes = bytesOf(SHIPPED);
        ASSERT_FALSE(bytes.empty()) << SHIPPED;
        book = MemoryBookStore(bytes);
    }
    std::vector<uint8_t> bytes;
    MemoryBookStore book;
};

TEST_F(ShippedBook, IsLargeButSmallAndWhole) {
    const BookStats st = bookStats(book, BOOK_START_CUT_VALUE);
    EXPECT_FALSE(st.damaged);
    EXPECT_GE(st.nodes, 20000u);
    EXPECT_LT(bytes.size(), 1000000u);
    // With 20000 nodes there must be exactly 20001 records, so a single leftover record fails.
    EXPECT_EQ(st.nodes + 1, st.records) << "compacted: every record is reachable";
    EXPECT_GE(st.depth, 20);
}

TEST_F(ShippedBook, HoldsTheNamedOpeningsWithPlayableAnswers) {
    const std::vector<uint8_t> names =
        bytesOf(std::filesystem::path(KELPO_DATA_DIR) / OPENINGS_FILE_NAME);
    const auto lines = readOpeningLines(
        std::string_view(reinterpret_cast<const char*>(names.data()), names.size()));
    ASSERT_GE(lines.size(), 50u);
    // Prefixes of 0 to 7 moves are tried; a line of five moves is checked at k = 0 to 4, each time
    // for the move that follows.
    for (const MovePath& line : lines)
        for (std::size_t k = 0; k < line.size() && k < 8; ++k) {
            ParsedPosition pos;
            std::string error;
            ASSERT_TRUE(parsePosition(text(line, k), pos, error)) << error;
            bool played = false, playable = false;
            // The named move itself may score below the cut, as long as some answer here reaches
            // it.
            for (const BookAnswer& a : bookAnswers(book, line, int(k))) {
                played |= a.square == line[k];
                playable |= a.score >= BOOK_START_CUT_VALUE;
            }
            EXPECT_TRUE(played) << "after " << text(line, k) << ": " << squareName(line[k]);
            EXPECT_TRUE(playable) << "after " << text(line, k);
            EXPECT_GE(
                lookupBookMove(book, std::span<const Position>(*pos.stack), line, int(k),
                               pos.position().sideToMove, nullptr, BOOK_START_CUT_VALUE, false),
                0)
                << "after " << text(line, k);
        }
}

TEST_F(ShippedBook, RandomPlayTakesDifferentAnswersAtDifferentClockValues) {
    // After the perpendicular opening the book has several answers above the cut value.
    ParsedPosition pos;
    std::string error;
    ASSERT_TRUE(parsePosition("f5d6", pos, error));
    const MovePath path{int16_t(parseSquare("f5")), int16_t(parseSquare("d6"))};
    std::set<Square> chosen;
    // Fixed values stand in for the clock, which keeps the outcome repeatable.
    for (int32_t t = 0; t < 8; ++t)
        chosen.insert(lookupBookMove(book, std::span<const Position>(*pos.stack), path, 2,
                                     pos.position().sideToMove, nullptr, BOOK_START_CUT_VALUE, true,
                                     [t] { return t; }));
    EXPECT_GE(chosen.size(), 2u);
    // A failed lookup gives -1, which would otherwise count as one of the two different answers.
    EXPECT_EQ(chosen.count(-1), 0u);
}

}  // namespace
}  // namespace kelpo::bookgen
