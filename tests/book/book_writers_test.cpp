// Writers of the book under faults: a write that fails at any point, a writer killed at any
// moment, several writers at once. An add happens whole or not at all; no add is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/child_process.h"
#include "book/book_edit.h"
#include "book/book_lock.h"
#include "book/book_lookup.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

struct Score final : ValueDialog {
    explicit Score(int s) : wanted(s) {}
    bool open() override { return true; }
    void show(int value) override { current = value; }
    ValueStep nextStep() override {
        return current < wanted   ? ValueStep::Raise
               : current > wanted ? ValueStep::Lower
                                  : ValueStep::Confirm;
    }
    void close() override {}
    int wanted, current = 0;
};

// A book in memory whose n-th write (counting from 1) fails, and every write after it.
class FailingStore final : public BookStore {
  public:
    FailingStore(MemoryBookStore inner, int failAt) : inner_(std::move(inner)), failAt_(failAt) {}
    uint32_t recordCount() const override { return inner_.recordCount(); }
    bool readRecord(uint32_t index, BookRecord& out) override {
        return inner_.readRecord(index, out);
    }
    bool writeRecord(uint32_t index, const BookRecord& record) override {
        if (++writes_ >= failAt_) return false;
        return inner_.writeRecord(index, record);
    }
    bool sync() override { return ++writes_ < failAt_; }
    int writes() const { return writes_; }
    MemoryBookStore& inner() { return inner_; }

  private:
    MemoryBookStore inner_;
    int failAt_, writes_ = 0;
};

// Out of the book after the seed leaf, ten moves deep: eleven new nodes.
const std::string KNOWN = "d3c5e6f5f6e3";
const std::string PATH = KNOWN + "c6d6c4b5f4e7g6d7c7f3";
const char* ANSWER = "g5";

// What the book says along the path: the answers after each of its prefixes.
std::vector<std::vector<std::pair<Square, int>>> alongPath(BookStore& store) {
    const auto moves = squares(PATH);
    std::vector<std::vector<std::pair<Square, int>>> out;
    for (int n = 0; n <= int(moves.size()); ++n) {
        out.emplace_back();
        for (const BookAnswer& a : bookAnswers(store, moves, n))
            out.back().emplace_back(a.square, a.score);
    }
    return out;
}

bool addedWhole(BookStore& store) {
    const auto moves = squares(PATH);
    const auto answers = bookAnswers(store, moves, int(moves.size()));
    return answers.size() == 1 && answers[0].square == parseSquare(ANSWER) && answers[0].score == 9;
}

TEST(BookWriters, AFailedWriteAtAnyPointOfAnAddLeavesTheBookAsItWas) {
    play("");  // the tables
    const auto moves = squares(PATH);
    MemoryBookStore seed = seedBook();
    const auto before = alongPath(seed);
    // How many writes a whole add makes.
    FailingStore whole(seedBook(), 1 << 30);
    Score dialog(9);
    ASSERT_EQ(addBookMove(whole, moves, int(moves.size()), parseSquare(ANSWER), dialog), 1);
    ASSERT_TRUE(addedWhole(whole.inner()));
    ASSERT_GT(whole.writes(), 11);
    for (int failAt = 1; failAt <= whole.writes(); ++failAt) {
        FailingStore store(seedBook(), failAt);
        Score d(9);
        EXPECT_EQ(addBookMove(store, moves, int(moves.size()), parseSquare(ANSWER), d), 0)
            << "write " << failAt;
        EXPECT_EQ(alongPath(store.inner()), before) << "write " << failAt;
    }
}

TEST_F(ScratchDir, AnAddKilledAtAnyMomentIsWholeOrAbsent) {
    play("");
    const auto moves = squares(PATH);
    ASSERT_EQ(createBookFile(book()), 1);
    const std::vector<uint8_t> seed = bytesOf(book());
    MemoryBookStore seedStore(seed);
    const auto before = alongPath(seedStore);
    const auto start = std::chrono::steady_clock::now();
    {
        Score dialog(9);
        ASSERT_EQ(addBookMove(book(), moves, int(moves.size()), parseSquare(ANSWER), dialog), 1);
    }
    const long took = long(std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
    std::mt19937 random(7);
    int whole = 0, absent = 0;
    for (int trial = 0; trial < 24; ++trial) {
        writeBytes(book(), seed);
        test::killDuring(
            [&] {
                Score dialog(9);
                addBookMove(book(), moves, int(moves.size()), parseSquare(ANSWER), dialog);
            },
            long(random() % uint32_t(took * 2 + 1)));
        MemoryBookStore left(bytesOf(book()));
        if (addedWhole(left)) {
            ++whole;
        } else {
            ASSERT_EQ(alongPath(left), before) << "trial " << trial;
            ++absent;
        }
    }
    std::printf("%d whole, %d absent\n", whole, absent);
}

class BookWriterProcesses : public ScratchDir {
  protected:
    int cli(const std::string& args) {
        return std::system(
            (std::string(KELPO_CLI) + " --dir " + dir_.string() + " " + args + " >/dev/null 2>&1")
                .c_str());
    }
};

// Forty adds at once, some of them on the same chains, and compactions among them: each add
// either happens or says it did not, and every add that said so is in the book afterwards.
TEST_F(BookWriterProcesses, SimultaneousWritersLoseNothing) {
    play("");
    ASSERT_EQ(createBookFile(book()), 1);
    // Paths from the start by seeded random play; the answer is a legal move after each.
    std::mt19937 random(3);
    std::vector<std::pair<std::string, std::string>> adds;
    while (adds.size() < 40) {
        std::string path;
        Game g = play("");
        const int length = 2 + int(random() % 6);
        std::string answer;
        for (int k = 0; k <= length; ++k) {
            const Position& p = g.current();
            std::vector<Square> legal;
            for (int i = 0; i < p.emptyCount; ++i)
                if (p.empties[i] & LEGAL_FLAG) legal.push_back(p.empties[i] & SQUARE_MASK);
            if (legal.empty()) break;
            const Square s = legal[random() % legal.size()];
            if (k == length) {
                answer = squareName(s);
                break;
            }
            path += squareName(s);
            g = play(path);
        }
        if (answer.empty()) continue;
        bool seen = false;
        for (const auto& a : adds) seen = seen || (a.first == path && a.second == answer);
        if (!seen) adds.emplace_back(path, answer);
    }
    std::string script = "cd '" + dir_.string() + "' || exit 1; ";
    for (std::size_t i = 0; i < adds.size(); ++i) {
        script += "( " + std::string(KELPO_CLI) + " book add " + adds[i].first + " " +
                  adds[i].second + " 7 >/dev/null 2>&1; echo $? > add" + std::to_string(i) +
                  " ) & ";
        if (i % 15 == 7) script += "( " + std::string(KELPO_CLI) + " book compact >/dev/null ) & ";
    }
    script += "wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    int done = 0;
    for (std::size_t i = 0; i < adds.size(); ++i) {
        std::ifstream in(dir_ / ("add" + std::to_string(i)));
        int status = -1;
        in >> status;
        FileBookStore store(book(), FileBookStore::Mode::Read);
        const auto moves = squares(adds[i].first);
        bool present = false;
        for (const BookAnswer& a : bookAnswers(store, moves, int(moves.size())))
            present = present || (squareName(a.square) == adds[i].second && a.score == 7);
        if (status == 0) {
            EXPECT_TRUE(present) << adds[i].first << " " << adds[i].second;
            ++done;
        } else {
            EXPECT_EQ(status, 2) << adds[i].first << " " << adds[i].second;
        }
    }
    // The lock's wait is far longer than forty adds take: none gives up.
    EXPECT_EQ(done, 40);
}

TEST_F(BookWriterProcesses, ASecondWriterWaitsThenGivesUpWithoutAChange) {
    play("");
    ASSERT_EQ(createBookFile(book()), 1);
    const std::vector<uint8_t> seed = bytesOf(book());
    {
        const BookLock held(book());
        ASSERT_TRUE(held.held());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cli("book add f5 d6 3"), 2 << 8);
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(BOOK_LOCK_WAIT_MS - 100));
        EXPECT_EQ(bytesOf(book()), seed);
    }
    // A lock let go while the writer waits: it goes ahead.
    std::thread holder([&] {
        const BookLock held(book());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(cli("book add f5 d6 3"), 0);
    holder.join();
    EXPECT_NE(bytesOf(book()), seed);
}

}  // namespace
}  // namespace kelpo::testing
