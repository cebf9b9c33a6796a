#include <gtest/gtest.h>

#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_lookup.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

struct FixedScore final : ValueDialog {
    explicit FixedScore(int s) : wanted(s) {}
    bool open() override { return true; }
    void show(std::string_view text) override {
        current = std::stoi(std::string(text.substr(text.size() - 4)));
    }
    int nextCommand(const ValueButtons& b) override {
        return current < wanted ? b.raise : current > wanted ? b.lower : b.confirm;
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
        EXPECT_FALSE(std::filesystem::exists(book().string() + ".tmp"));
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
    std::filesystem::create_directory(book().string() + ".tmp");
    EXPECT_NE(compactBook(book()), 0);
    EXPECT_EQ(bytesOf(book()), healthy);
    std::filesystem::remove(book().string() + ".tmp");

    EXPECT_EQ(compactBook(path("missing.dat")), -1);
    EXPECT_FALSE(std::filesystem::exists(path("missing.dat")));
}

}  // namespace
}  // namespace kelpo::testing
