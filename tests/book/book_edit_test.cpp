/*
 * Checks how moves are added to and deleted from a book, mostly on an in-memory copy of the seed
 * and finally on a real file. The helpers turn a transcript into squares, run one edit and read
 * the answers back through the lookup code, so links, scores and mirrored orientations are tested
 * together. The seed fills records 0 to 50, which is why the first record an edit appends is
 * number 51. Several expectations name record numbers and so depend on the order of the additions
 * before them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "book/book_edit.h"
#include "book/book_lookup.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

// Types a score into the dialog, or cancels it.
struct TypedScore final : ValueDialog {
    explicit TypedScore(std::optional<int> s) : wanted(s) {}
    bool open() override { return true; }
    void show(int value) override {
        current = value;
        shown.push_back(value);
    }
    // Steps towards the wanted score by comparing it with the last value shown. Confirm comes only
    // once show() has delivered exactly that value, so a score the editor cannot reach would never
    // be confirmed.
    ValueStep nextStep() override {
        if (!wanted) return ValueStep::Cancel;
        return current < *wanted   ? ValueStep::Raise
               : current > *wanted ? ValueStep::Lower
                                   : ValueStep::Confirm;
    }
    void close() override {}
    std::optional<int> wanted;
    int current = 0;
    std::vector<int> shown;
};

// Squares come back in the orientation of the given path, not as stored, and in chain order, so
// the expected lists depend on order.
std::vector<std::pair<std::string, int>> answersAfter(BookStore& store, const std::string& path) {
    const auto moves = squares(path);
    std::vector<std::pair<std::string, int>> out;
    for (const BookAnswer& a : bookAnswers(store, moves, int(moves.size())))
        out.emplace_back(squareName(a.square), a.score);
    return out;
}

// Returns 1 when the move was added or was already in the book, even if the dialog was cancelled.
int add(BookStore& store, const std::string& path, const char* square, std::optional<int> score) {
    TypedScore dialog(score);
    const auto moves = squares(path);
    return addBookMove(store, moves, int(moves.size()), parseSquare(square), dialog);
}

// The result runs the other way round from add(): 0 means the branch was unlinked, 1 that nothing
// was deleted.
int del(BookStore& store, const std::string& path, const char* square) {
    const auto moves = squares(path);
    return deleteBookBranch(store, moves, int(moves.size()), parseSquare(square));
}

// d3 c5 e6 f5 f6 e3 ends on a seed leaf; c6 d6 then lead out of the book.
const std::string SEED_LEAF = "d3c5e6f5f6e3";

TEST(AddBookMoveTest, CreatesTheMissingPathThenTheMove) {
    MemoryBookStore store = seedBook();
    // Neither c6 nor d6 is in the book yet, so both are created on the way, as records 51 and 52
    // with score 0. Only c3, record 53, gets the typed 12, and the next free record becomes 54.
    ASSERT_EQ(add(store, SEED_LEAF + "c6d6", "c3", 12), 1);
    EXPECT_EQ(store.recordCount(), 54u);
    EXPECT_EQ(nextFreeOf(nodeAt(store, 0)), 54u);
    EXPECT_EQ(nodeAt(store, 11).firstChild, 51u);
    const BookNode c6 = nodeAt(store, 51), d6 = nodeAt(store, 52), c3 = nodeAt(store, 53);
    EXPECT_EQ(c6.move, 42);
    EXPECT_EQ(c6.score, 0);
    EXPECT_EQ(c6.symmetry, 1);
    EXPECT_EQ(c6.firstChild, 52u);
    EXPECT_EQ(d6.score, 0);
    EXPECT_EQ(d6.firstChild, 53u);
    EXPECT_EQ(c3.move, 18);
    EXPECT_EQ(c3.score, 12);
    EXPECT_EQ(c3.firstChild, 0u);
    EXPECT_EQ(answersAfter(store, SEED_LEAF + "c6d6"),
              (std::vector<std::pair<std::string, int>>{{"c3", 12}}));
}

TEST(AddBookMoveTest, AKnownMoveIsOnlyRescored) {
    MemoryBookStore store = seedBook();
    // Record 6 is the seed's c5 after d3, so the score changes in place and the count stays at 51.
    ASSERT_EQ(add(store, "d3", "c5", -126), 1);
    EXPECT_EQ(store.recordCount(), 51u);
    EXPECT_EQ(nodeAt(store, 6).score, -126);
    ASSERT_EQ(add(store, "d3", "c5", std::nullopt), 1);  // cancelled: the score stays
    EXPECT_EQ(nodeAt(store, 6).score, -126);
    ASSERT_EQ(add(store, "d3c5", "c4", std::nullopt), 1);  // new and cancelled: created with 0
    EXPECT_EQ(nodeAt(store, 51).score, 0);
    EXPECT_EQ(nodeAt(store, 23).nextSibling, 51u);  // last of the chain e6, f6, d6
}

TEST(AddBookMoveTest, AnswersAfterC4TurnUpAfterEveryFirstMove) {
    MemoryBookStore store = seedBook();
    ASSERT_EQ(add(store, "c4c3", "c2", 12), 1);
    // Mirroring swaps file and rank: c2 is square 10 (row 1, column 2) and becomes b3, square 17
    // (row 2, column 1).
    EXPECT_EQ(nodeAt(store, 51).move, 17);  // stored as b3, in the orientation of d3
    EXPECT_EQ(nodeAt(store, 15).nextSibling, 51u);
    const std::pair<const char*, const char*> images[] = {
        {"c4c3", "c2"}, {"d3c3", "b3"}, {"e6f6", "g6"}, {"f5f6", "f7"}};
    for (const auto& [path, square] : images) {
        const auto answers = answersAfter(store, path);
        // One answer comes from the seed and the added one follows it at the end of the chain,
        // hence index 1.
        ASSERT_EQ(answers.size(), 2u) << path;
        EXPECT_EQ(answers[1], std::make_pair(std::string(square), 12)) << path;
        const Game g = play(std::string(path) + square);  // the image is a legal move there
        EXPECT_EQ(g.count, 3);
    }
}

TEST(DeleteBookBranchTest, UnlinksOnlyNonSeedNodes) {
    MemoryBookStore store = seedBook();
    const auto before = store.bytes();
    // The list mixes seed nodes, which may not be deleted, with f3, which is no answer to d3, and
    // with a path that starts off the book. All must be refused without changing a byte.
    for (const auto& [path, square] : {std::pair{"", "d3"},
                                       {"", "f5"},
                                       {"d3", "c3"},
                                       {"d3", "e3"},
                                       {"d3", "f3"},
                                       {"f4", "c3"}}) {
        EXPECT_EQ(del(store, path, square), 1) << path << " " << square;
    }
    EXPECT_EQ(store.bytes(), before);

    add(store, SEED_LEAF, "c6", 1);  // 51, first child of the leaf
    add(store, SEED_LEAF, "f4", 2);  // 52
    add(store, SEED_LEAF, "c3", 3);  // 53
    add(store, SEED_LEAF + "c6", "d6", 4);
    // Deleting the first child has to move the leaf's child link on to f4; c6 takes its own answer
    // d6 out of reach with it.
    EXPECT_EQ(del(store, SEED_LEAF, "c6"), 0);
    EXPECT_EQ(answersAfter(store, SEED_LEAF),
              (std::vector<std::pair<std::string, int>>{{"f4", 2}, {"c3", 3}}));
    EXPECT_EQ(del(store, SEED_LEAF, "c3"), 0);  // the last of a chain
    EXPECT_EQ(answersAfter(store, SEED_LEAF),
              (std::vector<std::pair<std::string, int>>{{"f4", 2}}));
    // The branch is already unlinked, so a second delete finds nothing.
    EXPECT_EQ(del(store, SEED_LEAF, "c6"), 1);
    EXPECT_EQ(store.recordCount(), 55u);  // unlinked records stay until compaction
}

class BookEditFileTest : public ScratchDir {};

TEST_F(BookEditFileTest, AMissingBookIsCreatedAnExistingOneKept) {
    const auto moves = squares("d3");
    TypedScore dialog(5);
    EXPECT_EQ(deleteBookBranch(book(), moves, 1, parseSquare("c3")), 1);
    ASSERT_EQ(addBookMove(book(), moves, 1, parseSquare("c4"), dialog), 1);
    // c4 is not among the seed's answers to d3, so the new file holds 51 seed records and one
    // more: 52 times 8 bytes.
    EXPECT_EQ(std::filesystem::file_size(book()), 416u);
    EXPECT_EQ(dialog.shown.back(), 5);

    // A book that is there but damaged is not replaced by a new one.
    writeBytes(book(), {1, 2, 3});
    // Three bytes are less than one 8-byte record. The add must report 0 and leave the file as it
    // was.
    EXPECT_EQ(addBookMove(book(), moves, 1, parseSquare("c4"), dialog), 0);
    EXPECT_EQ(bytesOf(book()), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace kelpo::testing
