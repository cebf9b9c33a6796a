// The generator on a few games: which paths it keeps, how it scores, what it writes.
#include "book_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "board/tables.h"
#include "book/book_edit.h"
#include "book/book_lookup.h"
#include "search/analysis.h"

namespace kelpo::bookgen {
namespace {

MovePath line(const std::string& transcript) {
    MovePath out;
    for (std::size_t i = 0; i + 1 < transcript.size(); i += 2)
        out.push_back(int16_t(parseSquare(transcript.substr(i, 2))));
    return out;
}

MovePath imageOf(const MovePath& p, int symmetry) {
    MovePath out;
    for (int16_t s : p) out.push_back(int16_t(applySymmetry(symmetry, s)));
    return out;
}

// An empty folder for kelpo-cli: no edge table there, as in these tests.
std::filesystem::path noTableDir() {
    return std::filesystem::temp_directory_path() /
           ("book_builder_empty_" + std::to_string(getpid()));
}

class BookBuilderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
    static void TearDownTestSuite() { std::filesystem::remove_all(noTableDir()); }
};

// f5 d6 c3 d3 c4 f4, the tiger and more: one game, and the same game mirrored.
const MovePath TIGER = line("f5d6c3d3c4f4");
// Played once, away from the seed after its second move.
const MovePath LONE = line("f5f4e3f6d3c5");

std::size_t expanded(const std::vector<MovePath>& games, int threshold, int depth = 6) {
    Options o;
    o.depth = depth;
    o.threshold = threshold;
    BookBuilder b(o);
    for (const MovePath& g : games) b.addGame(g);
    b.plan();
    return b.expandedPaths().size();
}

TEST_F(BookBuilderTest, GamesThatDifferByASymmetryMeetAndTheThresholdKeepsOnlyWhatTwoPlayed) {
    // One game alone is below the threshold: only the start is searched.
    EXPECT_EQ(expanded({TIGER}, 2), 1u);
    // Its image under each symmetry of the start counts as a second game of the same line:
    // the start and the five positions before its last move are searched.
    for (int sym = 2; sym <= 4; ++sym)
        EXPECT_EQ(expanded({TIGER, imageOf(TIGER, sym)}, 2), 6u) << "symmetry " << sym;
    // A line played once adds nothing past what the games share.
    EXPECT_EQ(expanded({TIGER, imageOf(TIGER, 3), LONE}, 2), 6u);
    // With a threshold of one it is kept too; the depth cuts every game.
    EXPECT_GT(expanded({TIGER, imageOf(TIGER, 3), LONE}, 1), 6u);
    EXPECT_EQ(expanded({TIGER, imageOf(TIGER, 3)}, 2, 3), 3u);
}

TEST_F(BookBuilderTest, ScoresFollowTheMappingToTheCutValue) {
    struct Case {
        int behind, score;
    } cases[] = {{0, 45}, {6, 40}, {12, 35}, {13, 35}, {14, 34}, {25, 25}, {-5, 45}, {10000, -126}};
    for (const Case& c : cases) EXPECT_EQ(bookScore(c.behind), c.score) << c.behind;
    EXPECT_GE(bookScore(int(2 * UNITS_PER_DISC)), BOOK_START_CUT_VALUE);
    EXPECT_LT(bookScore(int(3 * UNITS_PER_DISC)), BOOK_START_CUT_VALUE);
}

std::string run(const std::string& command) {
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return "";
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    EXPECT_EQ(::pclose(pipe), 0) << command << ": " << out;
    return out;
}

// The value of an answer for the side that plays it, as `kelpo-cli analyse` gives it from the
// position after the answer (with no edge table, as in these tests), `extraPlies` deeper than
// the first pass.
int searchedValueAt(const MovePath& before, Square answer, int depth) {
    const std::filesystem::path noTable = noTableDir();
    std::filesystem::create_directories(noTable);
    std::string text;
    for (int16_t s : before) text += squareName(s);
    text += squareName(answer);
    const std::string out = run(std::string(KELPO_CLI) + " --dir " + noTable.string() +
                                " analyse --mode 1 --depth " + std::to_string(depth) + " " + text);
    int value = 0;
    EXPECT_EQ(std::sscanf(out.c_str(), "best %*s value %d", &value), 1) << out;
    return -value;
}

int searchedValue(const MovePath& before, Square answer, int extraPlies = 0) {
    return searchedValueAt(before, answer, scoringDepth(int(before.size()) + 1) + extraPlies);
}

std::vector<Square> legalAfter(const std::string& t) {
    ParsedPosition p;
    std::string e;
    EXPECT_TRUE(parsePosition(t, p, e));
    std::vector<Square> out;
    for (int i = 0; i < p.position().emptyCount; ++i)
        if (p.position().empties[i] & LEGAL_FLAG)
            out.push_back(p.position().empties[i] & SQUARE_MASK);
    return out;
}

TEST_F(BookBuilderTest, TheSecondPassSearchesTheCloseAnswersDeeperAndTheOthersKeepTheirDistance) {
    Options o;
    o.depth = 3;
    o.jobs = 4;
    o.deepPlies = 2;
    o.deepGames = 2;
    o.deepMargin = 1;  // answers one to four discs behind are written without a second search
    const MovePath game = line("f5d6c3");
    auto build = [&](int deepGames) {
        o.deepGames = deepGames;
        BookBuilder b(o);
        b.addGame(game);
        b.addGame(imageOf(game, 3));
        b.plan();
        b.score();
        return b;
    };
    // After f5 d6 no answer leads further into the book: each is searched on its own.
    const MovePath f5d6 = line("f5d6");
    std::vector<std::pair<Square, int>> shallow;
    int shallowBest = INT32_MIN;
    for (Square s : legalAfter("f5d6")) {
        shallow.push_back({s, searchedValue(f5d6, s)});
        shallowBest = std::max(shallowBest, shallow.back().second);
    }
    std::map<Square, int> want;
    int deepBest = INT32_MIN;
    for (auto [s, v] : shallow)
        if (shallowBest - v <= o.deepMargin * UNITS_PER_DISC) {
            want[s] = searchedValue(f5d6, s, 2);
            deepBest = std::max(deepBest, want[s]);
        }
    for (auto [s, v] : shallow)
        if (!want.count(s)) want[s] = v + deepBest - shallowBest;

    auto valuesAfterF5D6 = [&](const BookBuilder& b) {
        std::map<Square, int> have;
        for (const ScoredPosition& p : b.scored())
            if (p.path == f5d6)
                for (const ScoredAnswer& a : p.answers) {
                    have[a.square] = a.value;
                    EXPECT_EQ(a.score, bookScore(deepBest - a.value)) << squareName(a.square);
                }
        return have;
    };
    // Two games passed through f5 d6: its close answers are searched again.
    const BookBuilder deep = build(2);
    EXPECT_EQ(deep.report().deepPositions, 3);  // the start, f5 and f5 d6
    const std::map<Square, int> have = valuesAfterF5D6(deep);
    ASSERT_FALSE(have.empty());
    for (auto [s, v] : have) EXPECT_EQ(v, want[s]) << squareName(s);
    // With a threshold above the games, nothing is searched again.
    const BookBuilder shallowOnly = build(3);
    EXPECT_EQ(shallowOnly.report().deepPositions, 0);
    EXPECT_EQ(shallowOnly.report().deepSearches, 0);
}

TEST_F(BookBuilderTest, ACacheOfSearchedValuesGivesTheSameBookAndBelongsToOneEvaluation) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("book_builder_cache_" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(file);
    Options o;
    o.depth = 2;
    o.jobs = 2;
    auto make = [&](SearchedValues* cache) {
        BookBuilder b(o);
        if (cache) b.useCache(cache);
        b.addGame(line("f5d6"));
        b.addGame(line("f5d6"));
        b.plan();
        b.score();
        return b.write();
    };
    const std::vector<uint8_t> plain = make(nullptr);
    SearchedValues first;
    first.load(file, "table A");
    EXPECT_EQ(make(&first), plain);
    // A second run takes every value from the file, so a planted value shows where it is used.
    SearchedValues again;
    again.load(file, "table A");
    int value = 0;
    ASSERT_TRUE(again.find("f5d6", scoringDepth(2), value));
    EXPECT_EQ(make(&again), plain);
    again.put("f5d6", scoringDepth(2), value + 1000);
    EXPECT_NE(make(&again), plain);
    ASSERT_TRUE(again.save());
    // Values of another evaluation are not read.
    SearchedValues other;
    other.load(file, "table B");
    EXPECT_FALSE(other.find("f5d6", scoringDepth(2), value));
    EXPECT_EQ(make(&other), plain);
    std::filesystem::remove(file);
}

TEST_F(BookBuilderTest, TheWrittenBookHoldsThePlayedPathAndTheCloseAnswersWithTheirScores) {
    Options o;
    o.depth = 3;
    o.jobs = 4;
    BookBuilder b(o);
    const MovePath game = line("f5d6c3");
    b.addGame(game);
    b.addGame(imageOf(game, 2));
    b.plan();
    b.score();
    const std::vector<uint8_t> bytes = b.write();
    ASSERT_FALSE(bytes.empty());
    MemoryBookStore book(bytes);

    // After f5: every legal answer searched; d6, after which the book goes on, takes the best
    // value of the position it leads to. The played answer, f4 (a seed answer) and those within
    // four discs of the best are in the book, each with the score of its distance from the
    // best.
    const MovePath f5 = line("f5"), f5d6 = line("f5d6");
    ParsedPosition pos;
    std::string error;
    ASSERT_TRUE(parsePosition("f5", pos, error));
    int afterD6 = -100000;
    for (Square s : legalAfter("f5d6")) afterD6 = std::max(afterD6, searchedValue(f5d6, s));
    std::vector<std::pair<Square, int>> values;
    int best = -100000;
    for (Square s : legalAfter("f5")) {
        values.push_back({s, s == parseSquare("d6") ? -afterD6 : searchedValue(f5, s)});
        best = std::max(best, values.back().second);
    }
    std::vector<std::pair<Square, int>> want, have;
    for (auto [s, v] : values)
        if (s == parseSquare("d6") || s == parseSquare("f4") || best - v <= 4 * UNITS_PER_DISC)
            want.push_back({s, bookScore(best - v)});
    for (const BookAnswer& a : bookAnswers(book, f5, 1)) have.push_back({a.square, a.score});
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);

    // The four first moves are the same move: each scores the best there is.
    for (const BookAnswer& a : bookAnswers(book, {}, 0)) EXPECT_EQ(a.score, 45);
    // The mirrored game reaches the same answers, seen on its own board.
    const MovePath e6 = imageOf(f5, 2);
    ASSERT_EQ(bookAnswers(book, e6, 1).size(), have.size());

    // The file reads back in kelpo-cli and in the program's own lookup.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("book_builder_" + std::to_string(getpid()) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string shown =
        run(std::string(KELPO_CLI) + " book --book " + file.string() + " show f5");
    std::string expected;
    for (const BookAnswer& a : bookAnswers(book, f5, 1))
        expected += squareName(a.square) + " " + std::to_string(a.score) + "\n";
    EXPECT_EQ(shown, expected);
    const Square played = lookupBookMove(file, std::span<const Position>(*pos.stack), f5, 1,
                                         pos.position().sideToMove, nullptr, 35, false);
    const std::vector<BookAnswer> chain = bookAnswers(book, f5, 1);
    EXPECT_EQ(played, std::max_element(chain.begin(), chain.end(), [](auto& x, auto& y) {
                          return x.score < y.score;
                      })->square);
    std::filesystem::remove(file);
}

// The extension stage on the seed with answers added after c4 c3: c2 the best (45), e6 one
// disc behind (40), the seed's d3 left at 0; and after c4 c3 e6 two answers of white, the
// best (45) and one a disc behind (40). The opening given to both players is c4 c3. At 10
// points a move, c4 c3 c2 (30) is the cheapest leaf. After e6, black's own second best, the
// line is white's as the book player only:
// c4 c3 e6 and white's best costs 40 and 5 points of black's deviation, 45; white's second best
// there is a move neither book player makes, and it is never expanded, while leaves six moves
// deep (60 and more) are.
TEST_F(BookBuilderTest, TheExtensionExpandsTheCheapestLeafFirstAndGoesOnFromItsBestAnswer) {
    MemoryBookStore base;
    writeSeed(base);
    const MovePath c4c3 = line("c4c3"), c4c3e6 = line("c4c3e6");
    auto add = [&](const MovePath& at, Square square, int score) {
        TypedScore typed(&score);
        ASSERT_EQ(addBookMove(base, at, int(at.size()), square, typed), 1);
    };
    add(c4c3, parseSquare("c2"), 45);
    add(c4c3, parseSquare("e6"), 40);
    std::vector<Square> whites = legalAfter("c4c3e6");
    std::sort(whites.begin(), whites.end());
    ASSERT_GE(whites.size(), 2u);
    add(c4c3e6, whites[0], 45);
    add(c4c3e6, whites[1], 40);
    MovePath whitesBest = c4c3e6, whitesSecond = c4c3e6;
    whitesBest.push_back(int16_t(whites[0]));
    whitesSecond.push_back(int16_t(whites[1]));
    ExtendOptions o;
    o.plies = 3;
    o.plyCost = 10;
    o.openPlies = 2;
    o.batch = 1;
    o.jobs = 3;
    auto extend = [&](int expansions, std::vector<ScoredPosition>& done) {
        o.expansions = expansions;
        ExtendReport r;
        return extendBook(base.bytes(), o, nullptr, r, &done);
    };
    std::vector<ScoredPosition> one, two;
    const std::vector<uint8_t> bytes = extend(1, one);
    ASSERT_EQ(one.size(), 1u);
    const MovePath leaf = line("c4c3c2");
    EXPECT_EQ(one[0].path, leaf);
    // Where the opening given to both players is three moves, c4 c3 e6 is white's and black's
    // alike: white's second best there costs 50, before the leaves six moves deep.
    for (int open : {2, 3}) {
        o.openPlies = open;
        std::vector<ScoredPosition> many;
        MemoryBookStore grown(extend(300, many));
        // Before move `openPlies` every legal answer is in the book; those it had keep their
        // scores.
        const std::vector<BookAnswer> atC4c3 = bookAnswers(grown, c4c3, 2);
        EXPECT_EQ(atC4c3.size(), open == 3 ? legalAfter("c4c3").size() : 3u) << open;
        std::map<Square, int> scoreAt;
        for (const BookAnswer& a : atC4c3) scoreAt[a.square] = a.score;
        EXPECT_EQ(scoreAt[parseSquare("c2")], 45);
        EXPECT_EQ(scoreAt[parseSquare("e6")], 40);
        auto expandedAt = [&](const MovePath& p) {
            return std::any_of(many.begin(), many.end(), [&](auto& d) { return d.path == p; });
        };
        EXPECT_TRUE(expandedAt(whitesBest)) << open;
        EXPECT_EQ(expandedAt(whitesSecond), open == 3) << open;
        EXPECT_TRUE(std::any_of(many.begin(), many.end(), [](auto& d) {
            return d.path.size() >= 6;
        })) << open;
    }
    o.openPlies = 2;

    // Every legal answer is searched at the stage's depth (one less where the search would
    // end after an even number of moves); those within four discs of the best are written with
    // the book's scores, and nothing else changes.
    std::vector<std::pair<Square, int>> values;
    int best = INT32_MIN;
    for (Square s : legalAfter("c4c3c2")) {
        values.push_back({s, searchedValueAt(leaf, s, extensionDepth(4, o.plies))});
        best = std::max(best, values.back().second);
    }
    EXPECT_EQ(extensionDepth(4, 3), 3);
    EXPECT_EQ(extensionDepth(5, 3), 2);
    std::vector<std::pair<Square, int>> want, have;
    for (auto [s, v] : values)
        if (best - v <= o.margin * UNITS_PER_DISC) want.push_back({s, bookScore(best - v)});
    MemoryBookStore book(bytes);
    for (const BookAnswer& a : bookAnswers(book, leaf, 3)) have.push_back({a.square, a.score});
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    EXPECT_EQ(have, want);
    ASSERT_FALSE(want.empty());
    std::vector<std::pair<Square, int>> before, after;
    for (const BookAnswer& a : bookAnswers(base, c4c3, 2)) before.push_back({a.square, a.score});
    for (const BookAnswer& a : bookAnswers(book, c4c3, 2)) after.push_back({a.square, a.score});
    EXPECT_EQ(after, before);

    // The second expansion is the position after a best answer of the first, and the book is
    // the same on any number of threads.
    const std::vector<uint8_t> twice = extend(2, two);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].path, leaf);
    ASSERT_EQ(two[1].path.size(), 4u);
    EXPECT_TRUE(std::equal(leaf.begin(), leaf.end(), two[1].path.begin()));
    const Square next = Square(two[1].path.back());
    EXPECT_TRUE(std::any_of(want.begin(), want.end(), [&](auto& a) {
        return a.first == next && a.second == bookScore(0);
    })) << squareName(next);
    o.jobs = 1;
    std::vector<ScoredPosition> again;
    EXPECT_EQ(extend(2, again), twice);
}

}  // namespace
}  // namespace kelpo::bookgen
