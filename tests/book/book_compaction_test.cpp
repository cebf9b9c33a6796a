#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>

#include "base/child_process.h"
#include "base/safe_file.h"
#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_lookup.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

struct FixedScore final : ValueDialog {
    explicit FixedScore(int s) : wanted(s) {}
    bool open() override { return true; }
    void show(int value) override { current = value; }
    ValueStep nextStep() override {
        return current < wanted   ? ValueStep::Raise
               : current > wanted ? ValueStep::Lower
                                  : ValueStep::Confirm;
    }
    void close() override {}
    int wanted;
    int current = 0;
};

class BookCompactionTest : public ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_EQ(createBookFile(book()), 1);
    }
    void add(const std::string& path, const char* square, int score) {
        FixedScore dialog(score);
        const auto moves = squares(path);
        ASSERT_EQ(addBookMove(book(), moves, int(moves.size()), parseSquare(square), dialog), 1);
    }
    std::vector<std::pair<std::string, int>> answers(const std::string& path) {
        FileBookStore store(book(), FileBookStore::Mode::Read);
        const auto moves = squares(path);
        std::vector<std::pair<std::string, int>> out;
        for (const BookAnswer& a : bookAnswers(store, moves, int(moves.size())))
            out.emplace_back(squareName(a.square), a.score);
        return out;
    }
    void expectNoLeftovers() {
        EXPECT_EQ(temporaries(), 0);
        EXPECT_FALSE(std::filesystem::exists(path("K5Albero.Old")));
    }
};

const std::string LEAF = "d3c5e6f5f6e3";  // ends on a seed node without answers

TEST_F(BookCompactionTest, ANewBookComesBackUnchanged) {
    const auto before = bytesOf(book());
    int ticks = 0;
    EXPECT_EQ(compactBook(book(), [&] { ++ticks; }), 0);
    EXPECT_EQ(bytesOf(book()), before);
    EXPECT_GE(ticks, 50);
    expectNoLeftovers();
}

TEST_F(BookCompactionTest, DropsDeletedBranchesRenumbersAndKeepsScores) {
    add("d3", "c3", 20);        // a seed score
    add(LEAF, "c6", 1);         // 51, deleted below with its answer 52
    add(LEAF + "c6", "d6", 2);  // 52
    add(LEAF, "f4", 3);         // 53
    add(LEAF + "f4", "f3", 4);  // 54
    {
        const auto moves = squares(LEAF);
        ASSERT_EQ(deleteBookBranch(book(), moves, int(moves.size()), parseSquare("c6")), 0);
    }
    ASSERT_EQ(compactBook(book()), 0);
    expectNoLeftovers();
    EXPECT_EQ(std::filesystem::file_size(book()), 53u * 8);
    FileBookStore store(book(), FileBookStore::Mode::Read);
    EXPECT_EQ(nextFreeOf(nodeAt(store, 0)), 53u);
    EXPECT_EQ(nodeAt(store, 5).score, 20);
    EXPECT_EQ(nodeAt(store, 11).firstChild, 51u);
    EXPECT_EQ(nodeAt(store, 51).move, parseSquare("f4"));
    EXPECT_EQ(nodeAt(store, 51).firstChild, 52u);
    store.close();
    EXPECT_EQ(answers(LEAF), (std::vector<std::pair<std::string, int>>{{"f4", 3}}));
    EXPECT_EQ(answers(LEAF + "f4"), (std::vector<std::pair<std::string, int>>{{"f3", 4}}));

    const auto once = bytesOf(book());
    ASSERT_EQ(compactBook(book()), 0);
    EXPECT_EQ(bytesOf(book()), once);
}

TEST_F(BookCompactionTest, LowScoresAreNotTakenForCopiedNodes) {
    add(LEAF, "c6", -100);
    add(LEAF, "f4", -126);
    add(LEAF, "c3", 7);
    add(LEAF + "c6", "d6", -110);
    add(LEAF + "c6d6", "c3", 5);
    ASSERT_EQ(compactBook(book()), 0);
    EXPECT_EQ(std::filesystem::file_size(book()), 56u * 8);  // every node survives
    EXPECT_EQ(answers(LEAF),
              (std::vector<std::pair<std::string, int>>{{"c6", -100}, {"f4", -126}, {"c3", 7}}));
    EXPECT_EQ(answers(LEAF + "c6d6"), (std::vector<std::pair<std::string, int>>{{"c3", 5}}));
}

TEST_F(BookCompactionTest, AFailureLeavesTheOldBook) {
    add(LEAF, "c6", 1);
    {
        // The answer's sibling link points back at the leaf's own chain: a loop.
        FileBookStore store(book(), FileBookStore::Mode::Update);
        BookNode n = nodeAt(store, 51);
        n.nextSibling = 8;
        n.firstChild = 11;
        writeBookNode(store, 51, n);
    }
    const auto damaged = bytesOf(book());
    EXPECT_EQ(compactBook(book()), -1);
    EXPECT_EQ(bytesOf(book()), damaged);
    expectNoLeftovers();

    // A healthy book whose new copy cannot be written stays as it is.
    std::filesystem::remove(book());
    ASSERT_EQ(createBookFile(book()), 1);
    add(LEAF, "c6", 1);
    const auto healthy = bytesOf(book());
    setRenameCallForTesting([](const char*, const char*) {
        errno = EXDEV;
        return -1;
    });
    EXPECT_EQ(compactBook(book()), EXDEV);
    setRenameCallForTesting(nullptr);
    EXPECT_EQ(bytesOf(book()), healthy);
    expectNoLeftovers();

    EXPECT_EQ(compactBook(path("missing.dat")), -1);
    EXPECT_FALSE(std::filesystem::exists(path("missing.dat")));
}

// Killed at any moment, a compaction leaves the old book or the whole new one, and the next
// compaction goes through and clears what the killed one left.
TEST_F(BookCompactionTest, AKilledCompactionLeavesTheOldBookOrTheNew) {
    // A large book with a hole after every record of a long chain of answers, so that the
    // compacted book differs from it.
    MemoryBookStore big = seedBook();
    constexpr uint32_t CHAIN = 150000;
    BookNode leaf = nodeAt(big, 11);
    leaf.firstChild = 51;
    writeBookNode(big, 11, leaf);
    for (uint32_t k = 0; k < CHAIN; ++k) {
        BookNode n;
        n.move = int16_t(k % 60);
        n.score = int16_t(k % 7);
        n.nextSibling = k + 1 < CHAIN ? 51 + 2 * (k + 1) : 0;
        writeBookNode(big, 51 + 2 * k, n);
        writeBookNode(big, 52 + 2 * k, BookNode{});
    }
    BookNode header = nodeAt(big, 0);
    header.nextSibling = 51 + 2 * CHAIN;
    writeBookNode(big, 0, header);
    MemoryBookStore compacted;
    ASSERT_EQ(compactBook(big, compacted), CompactionResult::Done);
    const std::vector<uint8_t>& before = big.bytes();
    const std::vector<uint8_t>& after = compacted.bytes();
    ASSERT_NE(before, after);

    writeBytes(book(), before);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(compactBook(book()), 0);
    long took = long(std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count());
    std::mt19937 random(12345);
    int killed = 0;
    for (int trial = 0; trial < 12; ++trial) {
        writeBytes(book(), before);
        // Most of the time goes into the copy; the write comes at the end of it. A machine
        // busier than when the time was taken may finish sooner: then aim sooner.
        const bool hit = test::killDuring([&] { compactBook(book()); },
                                          took / 2 + long(random() % uint32_t(took * 3 / 4 + 1)));
        killed += hit;
        if (!hit) took = took * 2 / 3;
        const std::vector<uint8_t> left = bytesOf(book());
        ASSERT_TRUE(left == before || left == after) << "trial " << trial;
    }
    EXPECT_GT(killed, 0);
    ASSERT_EQ(compactBook(book()), 0);
    EXPECT_EQ(bytesOf(book()), after);
    EXPECT_EQ(temporaries(), 0);
}

}  // namespace
}  // namespace kelpo::testing
