// The analysis commands: endgame modes refused far from the end, stopped searches said so.
#include <string>

#include "cli_run.h"

namespace kelpo::test {
namespace {

using SearchLimits = CliTest;

// 30 empty squares.
constexpr const char* THIRTY = "f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5g6h7c7d3g7b6a6b5";

TEST_F(SearchLimits, EndgameModesAreRefusedAboveThirtyFourEmptySquares) {
    const std::string start = "\"\"";
    // 35 empty squares: one move short of the endgame modes.
    const std::string move25 = std::string(THIRTY).substr(0, 50);
    for (const std::string& args :
         {"solve " + start, "analyse --mode 3 " + start, "analyse --mode 4 " + move25,
          "analyse --mode 5 --budget 50 " + start, "analyse --mode 6 " + move25}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.errLines(), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find("34 empty squares"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
    // Modes 1, 2 and 7 analyse any position.
    EXPECT_EQ(cli("analyse --mode 1 --depth 3 " + start).status, 0);
    EXPECT_EQ(cli("analyse --mode 2 --depth 3 f5d6c3").status, 0);
    // A suite line far from the end is refused by line.
    write("far.obf", "f5d6c3;\n");
    const CliResult r = cli("suite far.obf");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: mode 5 needs 34"), std::string::npos) << r.err;
}

TEST_F(SearchLimits, ASearchEndedByItsBudgetSaysStoppedAndExitsThree) {
    for (const std::string& args : {std::string("solve --budget 2 ") + THIRTY,
                                    std::string("analyse --mode 3 --budget 2 ") + THIRTY}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, 3) << args << ": " << r.out << r.err;
        const std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_EQ(first.rfind("best ", 0), 0u) << r.out;
        EXPECT_NE(first.find(" stopped"), std::string::npos) << r.out;
    }
    write("stop.obf", std::string(THIRTY) + ";\n");
    const CliResult r = cli("suite --budget 2 stop.obf");
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find(" stopped"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 passed, 1 failed"), std::string::npos) << r.out;
    // Given time, the same command proves its result and says nothing more.
    const CliResult proven = cli("analyse --mode 1 --depth 2 --budget 2000 " + std::string(THIRTY));
    EXPECT_EQ(proven.status, 0);
    EXPECT_EQ(proven.out.find("stopped"), std::string::npos) << proven.out;
}

}  // namespace
}  // namespace kelpo::test
