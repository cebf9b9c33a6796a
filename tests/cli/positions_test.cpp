// Every command that takes a position takes every valid one: transcripts of 32 to 60 moves as
// well as short ones, and boards whose a1 is empty ('-'), after "--" or not.
#include <string>

#include "cli_run.h"

namespace kelpo::test {
namespace {

using Positions = CliTest;

// A whole game of 60 moves.
const std::string GAME =
    "f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5g6h7c7d3g7b6a6b5a5h4h3h2g3b4a4e2f1c2f2d2b3d1e1"
    "g1b1h8g8a2a3a7b7a8b8c1h1g2b2a1";

TEST_F(Positions, LongTranscriptsAreTakenByEveryCommand) {
    ASSERT_EQ(cli("book create").status, 0);
    for (int moves : {32, 33, 40, 47, 58, 59, 60}) {
        const std::string pos = GAME.substr(0, 2 * std::size_t(moves));
        const std::string at = std::to_string(moves) + " moves";
        EXPECT_EQ(cli("perft 1 " + pos).status, 0) << at;
        EXPECT_EQ(cli("eval " + pos).status, 0) << at;
        EXPECT_EQ(cli("opening " + pos).status, 0) << at;
        EXPECT_EQ(cli("book show " + pos).status, 0) << at;
        EXPECT_EQ(cli("db list --file " + std::string(KELPO_SOURCE_DIR) +
                      "/data/database/K5THOR.DBA --opening " + pos)
                      .status,
                  0)
            << at;
        const CliResult diagram = cli("diagram write " + pos + " -o g.txt");
        EXPECT_EQ(diagram.status, 0) << at << diagram.err;
        const CliResult read = cli("diagram read g.txt");
        EXPECT_NE(read.out.find("moves " + std::to_string(moves) + " " + pos), std::string::npos)
            << at << read.out;
        if (moves == 60) continue;  // the game is over: nothing to add or analyse
        const std::string next = GAME.substr(2 * std::size_t(moves), 2);
        EXPECT_EQ(cli("book add " + pos + " " + next + " 4").status, 0) << at;
        EXPECT_NE(cli("book show " + pos).out.find(next + " 4"), std::string::npos) << at;
        EXPECT_EQ(cli("book delete " + pos + " " + next).status, 0) << at;
        EXPECT_EQ(cli("analyse --mode 1 --depth 1 " + pos).status, 0) << at;
        if (moves >= 44) {  // a solve further from the end takes too long for a test
            EXPECT_EQ(cli("solve " + pos).status, 0) << at;
        }
        write("one.obf", pos + ";\n");
        EXPECT_EQ(cli("suite --mode 1 --depth 1 one.obf").status, 0) << at;
    }
    // A board is still no transcript for the book.
    const std::string board =
        "'" + std::string(27, '-') + "OX------XO" + std::string(27, '-') + " X'";
    const CliResult r = cli("book show " + board);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("moves played from the start"), std::string::npos) << r.err;
}

TEST_F(Positions, ABoardThatBeginsWithAnEmptySquareIsNoOption) {
    const std::string board =
        "'" + std::string(27, '-') + "OX------XO" + std::string(27, '-') + " X'";
    EXPECT_EQ(cli("diagram write " + board).status, 0);
    EXPECT_EQ(cli("diagram write --title T -- " + board).status, 0);
    EXPECT_EQ(cli("analyse --mode 1 --depth 2 -- " + board).status, 0);
    EXPECT_EQ(cli("eval " + board).status, 0);
    // Other texts that begin with '-' are still options, and refused as unknown ones.
    EXPECT_EQ(cli("diagram write --frobnicate").status, 2);
}

}  // namespace
}  // namespace kelpo::test
