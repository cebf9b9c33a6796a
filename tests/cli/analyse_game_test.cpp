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

}  // namespace
}  // namespace kelpo::test
