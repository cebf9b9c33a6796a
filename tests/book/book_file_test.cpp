/*
 * Pins down the book's storage format and how the code copes with books that are broken. The first
 * tests cover the packing of a record, the seed file and the walk along a path of moves. The rest
 * take a seed, spoil its links or its length through one helper, and run reading, editing and
 * compaction on the result. Readers are expected to return what can still be reached, while
 * compaction must refuse such a book and leave it untouched.
 */
#include <gtest/gtest.h>

#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_file.h"
#include "book/book_lookup.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

TEST(BookNodeTest, PackingKeepsEveryField) {
    // The cases reach the limits of the packed fields: squares 0 and 63, symmetries 1 and 4,
    // scores -128 and 127, and links that fill three bytes.
    const BookNode cases[] = {
        {0, 1, 0, 0, 0},
        {63, 4, -128, 0xFFFFFF, 0xFFFFFF},
        {19, 2, 127, 0x010203, 0x0A0B0C},
        {44, 3, -100, 51, 1},
    };
    for (const BookNode& n : cases) {
        const BookRecord r = packBookNode(n);
        const BookNode back = unpackBookNode(r);
        EXPECT_EQ(back.move, n.move);
        EXPECT_EQ(back.symmetry, n.symmetry);
        EXPECT_EQ(back.score, n.score);
        EXPECT_EQ(back.nextSibling, n.nextSibling);
        EXPECT_EQ(back.firstChild, n.firstChild);
    }
    // Field order on disk: move and symmetry, score, then the two links low byte first.
    const BookRecord r = packBookNode({26, 2, -1, 0x030201, 0x060504});
    // The first byte holds the square above two bits of symmetry less one: 26 * 4 + 1 = 105 for
    // symmetry 2. Score -1 becomes 0xFF, and the sibling link 0x030201 is stored as 1, 2, 3.
    EXPECT_EQ(r, (BookRecord{26 << 2 | 1, 0xFF, 1, 2, 3, 4, 5, 6}));
}

class BookFileTest : public ScratchDir {};

TEST_F(BookFileTest, NewBookIsTheSeed) {
    ASSERT_EQ(createBookFile(book()), 1);
    const auto bytes = bytesOf(book());
    ASSERT_EQ(bytes.size(), 408u);
    EXPECT_EQ(bytes, seedBook().bytes());
    EXPECT_EQ(temporaries(), 0);

    FileBookStore store(book(), FileBookStore::Mode::Read);
    const BookNode header = nodeAt(store, 0);
    EXPECT_EQ(nextFreeOf(header), 51u);
    EXPECT_EQ(rootOf(header), 1u);
    // c4 has no answers of its own: its child link leads to record 5, the chain that also serves
    // d3, and symmetry 2 says to read that chain mirrored.
    const BookNode c4 = nodeAt(store, 2);
    EXPECT_EQ(c4.move, 26);
    EXPECT_EQ(c4.symmetry, 2);
    EXPECT_EQ(c4.nextSibling, 3u);
    EXPECT_EQ(c4.firstChild, 5u);
    for (uint32_t i = 1; i <= 50; ++i) EXPECT_EQ(nodeAt(store, i).score, 0);

    // An existing book, whatever it holds, is not replaced.
    writeBytes(book(), {1, 2, 3});
    EXPECT_EQ(createBookFile(book()), 0);
    EXPECT_EQ(bytesOf(book()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(temporaries(), 0);
}

TEST(BookWalkTest, AnswersAfterC4StandTransposed) {
    MemoryBookStore store = seedBook();
    const auto moves = squares("c4");
    // The index is the first record of the answers to the path, and the parent is the node of its
    // last move.
    const BookWalk w = walkBookPath(store, moves, 1);
    EXPECT_EQ(w.parent, 2u);
    EXPECT_EQ(w.index, 5u);
    EXPECT_EQ(w.orientation, 2);
    EXPECT_FALSE(w.damaged);

    std::vector<std::string> answers;
    for (const BookAnswer& a : bookAnswers(store, moves, 1))
        answers.push_back(squareName(a.square));
    EXPECT_EQ(answers, (std::vector<std::string>{"c3", "e3", "c5"}));

    // Off the book after f5 f6 c4 c3 (not in the seed), and the empty path gives the root.
    EXPECT_EQ(walkBookPath(store, squares("f5f6c4c3"), 4).index, 0u);
    // Index 0 can stand for "not in the book" because record 0 is the header and no move is stored
    // there.
    EXPECT_EQ(walkBookPath(store, {}, 0).index, 1u);
}

// A seed book with one thing broken.
struct Damage {
    const char* what;
    long keepBytes;   // cut the file there (-1: keep it whole)
    uint32_t record;  // then set this record's links
    uint32_t next, child;
};

std::vector<uint8_t> damagedBook(const Damage& d) {
    MemoryBookStore store = seedBook();
    // Three zeros mean that the links stay as they are, so the header, record 0, is damaged only
    // when a nonzero link is given. Links are written before the cut, while the record is sure to
    // exist.
    if (d.record != 0 || d.next != 0 || d.child != 0) {
        BookNode n = nodeAt(store, d.record);
        n.nextSibling = d.next;
        n.firstChild = d.child;
        writeBookNode(store, d.record, n);
    }
    std::vector<uint8_t> bytes = store.bytes();
    if (d.keepBytes >= 0) bytes.resize(std::size_t(d.keepBytes));
    return bytes;
}

TEST(DamagedBookTest, EveryOperationStaysInBounds) {
    // A length of 8 * 7 + 3 = 59 bytes keeps records 0 to 6 whole and three bytes of record 7.
    const Damage cases[] = {
        {"truncated in the answers of d3", 8 * 7 + 3, 0, 0, 0},
        {"shorter than a header", 5, 0, 0, 0},
        {"empty", 0, 0, 0, 0},
        {"sibling beyond the end", -1, 6, 0xFFFFFF, 8},
        {"chain loops back", -1, 7, 5, 20},
        {"child loops to an ancestor", -1, 19, 0, 5},
        {"header points nowhere", -1, 0, 51, 4000},
        {"header with no next free", -1, 0, 0, 1},
    };
    const char* paths[] = {"", "d3", "d3e3", "d3c3c4c5d6f4", "c4e3f6e6f5c5c3"};
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        const std::vector<uint8_t> bytes = damagedBook(d);
        for (const char* text : paths) {
            const Game g = play(text);
            // Deleting and adding may write to the store, so each path starts from a fresh copy of
            // the damaged bytes.
            MemoryBookStore store(bytes);
            // A chain that loops must not yield more answers than there are records.
            EXPECT_LE(bookAnswers(store, g.moves, g.count).size(), store.recordCount());
            // With the lowest possible score as the cut, no answer is held back, so the lookup
            // gets as far as the damage allows.
            const Square s = lookupBookMove(store, *g.stack, g.moves, g.count,
                                            g.current().sideToMove, nullptr, -128, false);
            EXPECT_GE(s, -1);
            EXPECT_LE(s, 63);
            deleteBookBranch(store, g.moves, g.count, 19);
            struct Cancel final : ValueDialog {
                bool open() override { return false; }
                void show(int) override {}
                ValueStep nextStep() override { return ValueStep::Cancel; }
                void close() override {}
            } cancel;
            addBookMove(store, g.moves, g.count, 37, cancel);
            // Even with the missing path filled in, one add may append fewer than eight records.
            // For the 59-byte book that means staying below 7 + 8 = 15.
            EXPECT_LT(store.recordCount(), bytes.size() / 8 + 8);
        }
        MemoryBookStore old(bytes), fresh;
        // The result does not matter here; the call only has to come back, even from a loop.
        compactBook(old, fresh);
    }
}

TEST(DamagedBookTest, ReadersSeeWhatIsLeft) {
    const auto d3 = squares("d3");
    {
        MemoryBookStore store(damagedBook({"", 8 * 7 + 3, 0, 0, 0}));
        EXPECT_EQ(bookAnswers(store, d3, 1).size(), 2u);  // c3 and c5; e3 is cut off
    }
    {
        MemoryBookStore store(damagedBook({"", -1, 7, 5, 20}));
        EXPECT_EQ(bookAnswers(store, d3, 1).size(), 3u);  // the loop is walked once
    }
    {
        MemoryBookStore store(damagedBook({"", -1, 0, 51, 4000}));
        // The root link 4000 lies far beyond the 51 records, so the walk reports damage instead of
        // an unknown move.
        EXPECT_TRUE(walkBookPath(store, d3, 1).damaged);
        EXPECT_TRUE(bookAnswers(store, d3, 1).empty());
    }
}

TEST(DamagedBookTest, CompactionRefusesALoopAndKeepsTheBook) {
    // The last case keeps 240 bytes, 30 records, while the header still counts 51.
    for (const Damage& d : {Damage{"", -1, 7, 5, 20}, Damage{"", -1, 19, 0, 5},
                            Damage{"", -1, 6, 0xFFFFFF, 8}, Damage{"", 8 * 30, 0, 0, 0}}) {
        MemoryBookStore old(damagedBook(d)), fresh;
        EXPECT_EQ(compactBook(old, fresh), CompactionResult::DamagedBook);
        EXPECT_EQ(old.bytes(), damagedBook(d));
    }
}

}  // namespace
}  // namespace kelpo::testing
