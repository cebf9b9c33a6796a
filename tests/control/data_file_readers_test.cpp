// The program's readers given a directory, a file that cannot be opened, an empty file or a
// named pipe where a data file belongs: each treats it as missing, at once, and reads nothing
// of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "archive/game_database.h"
#include "base/file_read.h"
#include "board/tables.h"
#include "book/book_file.h"
#include "book/opening_names.h"
#include "control/configuration.h"
#include "control/position_file.h"
#include "screen/help.h"
#include "screen/phrases.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

class DataFileReaders : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kelpo_readers_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ::alarm(0);
        fs::remove_all(dir_);
    }
    // The four ways a data file can be there and still not be one. A pipe nobody writes to
    // would block its reader for ever: the alarm ends such a test instead of hanging it.
    std::array<fs::path, 4> spoilt(const std::string& name) {
        ::alarm(60);
        const fs::path d = dir_ / "dir" / name, l = dir_ / "loop" / name, e = dir_ / "empty" / name,
                       f = dir_ / "fifo" / name;
        for (const fs::path& p : {d, l, e, f}) fs::create_directories(p.parent_path());
        fs::create_directory(d);
        fs::create_symlink(name, l);
        std::ofstream(e).flush();
        EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0);
        return {d, l, e, f};
    }
    fs::path dir_;
};

TEST_F(DataFileReaders, TheBoundedReaderTellsWhyAndReadsNoMoreThanAllowed) {
    std::vector<uint8_t> out{1, 2};
    EXPECT_EQ(readWholeFile(dir_, out, 100).error, ReadError::NotRegularFile);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(readWholeFile(dir_ / "none", out, 100).error, ReadError::Missing);
    fs::create_symlink("self", dir_ / "self");
    EXPECT_EQ(readWholeFile(dir_ / "self", out, 100).error, ReadError::Read);
    std::ofstream(dir_ / "ten") << "0123456789";
    EXPECT_EQ(readWholeFile(dir_ / "ten", out, 9).error, ReadError::TooLarge);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(readWholeFile(dir_ / "ten", out, 10));
    EXPECT_EQ(out.size(), 10u);
    std::uint64_t size = 0;
    ASSERT_TRUE(readFileStart(dir_ / "ten", out, 4, size));
    EXPECT_EQ(out, (std::vector<uint8_t>{'0', '1', '2', '3'}));
    EXPECT_EQ(size, 10u);
    // A pipe under the name is refused without waiting for a writer.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(dir_ / "pipe", out, 100).error, ReadError::NotRegularFile);
}

TEST_F(DataFileReaders, EveryProgramReaderTakesABadFileForAMissingOne) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    for (const fs::path& p : spoilt("K5Bordi.Dat")) {
        ASSERT_EQ(loadEdgeValues(p.parent_path()), 1);
        for (int i : {0, 1000, 65535}) EXPECT_EQ(edgeValues[i], 0) << p;
    }
    for (const fs::path& p : spoilt("K5APRE.Dat")) {
        OpeningTree tree;
        std::string name = "old";
        const std::array<int16_t, 4> moves = {37, 43, 34, 19};
        EXPECT_FALSE(recogniseOpening(p, moves, 4, tree, name).ok() && fs::file_size(p) > 0);
        EXPECT_EQ(name, "") << p;
    }
    for (const fs::path& p : spoilt("K5THOR.DBA")) {
        GameDatabase db;
        EXPECT_EQ(db.open(p.c_str()), 0) << p;
    }
    for (const fs::path& p : spoilt("K5Albero.Dat")) {
        // The book's reader: nothing to open but an empty file, in which no move is found.
        FileBookStore store(p, FileBookStore::Mode::Read);
        EXPECT_EQ(store.isOpen() ? store.recordCount() : 0u, 0u) << p;
        // Nor is it opened to be written, which would make a pipe of it block too.
        FileBookStore update(p, FileBookStore::Mode::Update);
        EXPECT_EQ(update.isOpen() ? update.recordCount() : 0u, 0u) << p;
    }
    for (const fs::path& p : spoilt("K5Frasi.dat")) EXPECT_EQ(applyPhrases(1, p), 0) << p;
    for (const fs::path& p : spoilt("K5HELP.Dat"))
        EXPECT_FALSE(readHelpEntry(p.string(), 2001, 1, 30).found) << p;
    auto game = std::make_unique<GameState>();
    for (const fs::path& p : spoilt("K5Config.Dat")) {
        GameControl control;
        ClockTimes clocks;
        EXPECT_EQ(readConfiguration(p.c_str(), control, *game, clocks), 0) << p;
    }
    // "Carica da File": a folder opens for reading here, and used to be read for ever.
    for (const fs::path& p : spoilt("game.txt")) {
        GameControl control;
        ClockTimes clocks;
        EXPECT_EQ(loadPositionFile(p.c_str(), *game, control, clocks), 0) << p;
    }
}

}  // namespace
}  // namespace kelpo
