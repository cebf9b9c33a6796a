// Shared by the book tests: games from the start, a fresh seed book, scratch directories.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/tables.h"
#include "book/book_file.h"

namespace kelpo::testing {

// A game played from the start: count is both the number of moves made and the stack index of the
// current position. The stack is held by unique_ptr, so a Game can be moved but not copied.
struct Game {
    std::unique_ptr<PositionStack> stack = std::make_unique<PositionStack>();
    int count = 0;
    MoveList moves{};
    const Position& current() const { return (*stack)[count]; }
};

inline Game play(const std::string& transcript) {
    // A static local, so the tables are built once per process, on the first call.
    static const bool tables = buildAllTables("/nonexistent") == 1;
    EXPECT_TRUE(tables);
    Game g;
    std::string error;
    // A bad transcript fails the test but does not stop it, so the caller still gets a Game.
    EXPECT_TRUE(parsePosition(transcript, *g.stack, g.count, g.moves, error)) << error;
    return g;
}

// Converts pairs of characters without checking that the moves are legal: "d3c5" gives 19 and 34.
// An empty string gives an empty list, and a single character left at the end is ignored.
inline std::vector<int16_t> squares(const std::string& transcript) {
    std::vector<int16_t> out;
    for (std::size_t i = 0; i + 1 < transcript.size(); i += 2)
        out.push_back(int16_t(parseSquare(transcript.substr(i, 2))));
    return out;
}

inline MemoryBookStore seedBook() {
    MemoryBookStore store;
    writeSeed(store);
    return store;
}

// A failed read is reported without ending the test, so look at the first failure before trusting
// later field mismatches.
inline BookNode nodeAt(BookStore& store, uint32_t index) {
    BookNode n;
    EXPECT_TRUE(readBookNode(store, index, n)) << "record " << index;
    return n;
}

// A directory of its own for each test, removed afterwards.
class ScratchDir : public ::testing::Test {
  protected:
    // A derived fixture that overrides SetUp must call this first, since path() and book() depend
    // on dir_. The process id keeps test processes running side by side apart, and the directory
    // is emptied in case an earlier run left one of the same name.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kelpo_book_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path book() const { return dir_ / BOOK_FILE_NAME; }
    // A file that cannot be opened gives an empty vector, just like an empty file.
    static std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Temporary files left in the folder by a write.
    int temporaries() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            n += e.path().extension() == ".tmp";
        return n;
    }
    std::filesystem::path dir_;
};

}  // namespace kelpo::testing
