// analyse-game: its refusals, and a game too short to analyse.
#include <string>

#include "cli_run.h"

namespace kelpo::test {
namespace {

using AnalyseGame = CliTest;

TEST_F(AnalyseGame, AGameShorterThan27MovesHasNoRows) {
    const CliResult r = cli("analyse-game --mode 3 f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("rows 0 searches 0 nodes 0 time ", 0), 0u) << r.out;
}

TEST_F(AnalyseGame, RefusesWhatItCannotAnalyse) {
    for (const std::string& args :
         {std::string("analyse-game --mode 4 f5d6"), std::string("analyse-game"),
          std::string("analyse-game f5f5"), std::string("analyse-game --db 0")}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.errLines(), 1) << args << ": " << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST_F(AnalyseGame, TheFontsMarksPrintAsUtf8UnlessRawIsAsked) {
    // The rows of the last moves come first; four of them hold a marked move.
    const std::string game =
        "e6f6c4c5d6c7b6e7f7g7h8g5g6b4c6a5g4b3b8f4d7b7b5c8c3d2a4a6a2h6c2d8e1d3e3g8a8g3h7b2a1e2h4"
        "e8f3b1h5d1h2f2a7f5c1g2h3f1g1a3h1f8";
    // Only the first rows are waited for ('#' ends the command line there).
    const std::string firstRows = " | head -4 #";
    const CliResult utf8 = cli("analyse-game --mode 3 " + game + firstRows);
    EXPECT_NE(utf8.out.find("\n57\xC2\xB0 "), std::string::npos) << utf8.out;
    EXPECT_EQ(utf8.out.find('\xF8'), std::string::npos) << utf8.out;
    const CliResult raw = cli("--raw analyse-game --mode 3 " + game + firstRows);
    EXPECT_NE(raw.out.find("\n57\xF8 "), std::string::npos) << raw.out;
}

}  // namespace
}  // namespace kelpo::test
