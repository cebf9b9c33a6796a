// The deep endgame analyses of a headless run repeat screen for screen and byte for byte,
// whatever the solver's threads did.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/configuration.h"
#include "control/game_control.h"
#include "e2e/program_run.h"

namespace kelpo {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so two missing pictures would
// compare equal; the test checks for emptiness as well.
std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

TEST_F(ProgramRun, DeepEndgameAnalysesRepeatExactly) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);  // the move tables
    // A game without passes down to 20 empty squares.
    auto g = std::make_unique<GameState>();
    newGame(*g);
    int i = 0;
    // Move i leads from stack[i] to stack[i + 1], so when the loop ends i is both the number of
    // moves played and the index of the position to analyse.
    for (; g->stack[size_t(i)].emptyCount > 20; ++i) {
        const Position& p = g->stack[size_t(i)];
        // With no legal move the remainder below would divide by zero.
        ASSERT_GT(mobilityOf(p, p.sideToMove), 0);
        // Varies the choice without randomness: at i = 3 with 5 legal moves, 21 % 5 = 1 takes the
        // second one listed.
        int pick = (i * 7) % mobilityOf(p, p.sideToMove);
        for (int k = 0; k < p.emptyCount; ++k)
            if ((p.empties[k] & LEGAL_FLAG) && pick-- == 0) {
                const Square s = p.empties[k] & SQUARE_MASK;
                playSquare(p, g->stack[size_t(i) + 1], s);
                g->moveList[size_t(i)] = int16_t(s);
                break;
            }
    }
    g->currentIndex = int16_t(i);
    const char* shots[] = {"F7.png", "F9.png"};
    for (const char* run : {"a", "b"}) {
        const fs::path d = dir / run;
        fs::create_directories(d);
        // Each run gets its own copy of the data files, so nothing the first writes in its
        // directory can reach the second.
        for (const auto& f : fs::directory_iterator(KELPO_DATA_DIR))
            fs::copy_file(f.path(), d / f.path().filename());
        ASSERT_EQ(
            writeConfiguration((d / CONFIG_FILE_NAME).c_str(), GameControl{}, *g, ClockTimes{}), 1);
        // Each analysis given the time to end before its picture is taken.
        std::ofstream script(d / "script.txt");
        for (const char* key : {"F7", "F9"})
            script << "key " << key << "\nwait 3000\nshot " << key << ".png\n";
        // Closing flushes the script to disk before the other process reads it.
        script.close();
        const std::string command = std::string(KELPO_BINARY) + " --headless --script " +
                                    (d / "script.txt").string() + " --dir " + d.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Copied ahead of the comparisons; a file of the same name already there makes the copy throw.
    if (const char* keep = std::getenv("KELPO_KEEP_SHOTS")) fs::copy(dir / "a", keep);
    for (const char* shot : shots) {
        const std::vector<char> a = bytesOf(dir / "a" / shot);
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_EQ(a, bytesOf(dir / "b" / shot)) << shot;
    }
    EXPECT_EQ(bytesOf(dir / "a" / CONFIG_FILE_NAME), bytesOf(dir / "b" / CONFIG_FILE_NAME));
}

}  // namespace kelpo
