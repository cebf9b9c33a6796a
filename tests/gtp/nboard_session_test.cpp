// kelpo-cli nboard driven through its standard input, as a GUI drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "cli/cli_run.h"

namespace kelpo {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The square of "=== f5/..." or "search f5 ...", checked legal in POS.
bool legalAnswer(const std::string& line, std::size_t at, const std::string& pos) {
    ParsedPosition p;
    std::string error;
    if (!parsePosition(pos, p, error)) return false;
    Position after;
    return playSquare(p.position(), after, parseSquare(line.substr(at, 2))) == 1;
}

class Nboard : public test::CliTest {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
    // The edge table stays out of the scratch folder: every edge value is 0, as without the file.
    test::CliResult nboard(const std::string& script) { return cli("nboard", script); }
};

// The session of the protocol's own description, and a ping that stops the search of the
// program's move on a fifteen-minute clock: the move found so far is answered, then the pong.
// A hint that a ping stops reports the iterations it finished (the first always finishes) and
// nothing after them.
TEST_F(Nboard, TheProtocolsExample) {
    const std::string example =
        "nboard 2\n"
        "set game (;GM[Othello]PC[NBoard]DT[2014-02-21 20:52:27 GMT]PB[./mEdax]PW[chris]RE[?]"
        "TI[15:00]TY[8]BO[8 ---------------------------O*------*O--------------------------- *]"
        "B[F5]W[F6]B[D3]W[C5]B[E6]W[F7]B[E7]W[F4];)\n"
        "set depth 6\n"
        "ping 1\n"
        "go\n"
        "ping 2\n"
        "hint 3\n"
        "ping 3\n";
    const test::CliResult r = nboard(example);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = linesOf(r.out);
    ASSERT_GE(out.size(), 10u) << r.out;
    EXPECT_EQ(out[0], "set myname KELPO");
    EXPECT_EQ(out[1], "pong 1");
    EXPECT_EQ(out[2], "status KELPO is thinking");
    EXPECT_EQ(out[3].rfind("nodestats ", 0), 0u) << out[3];
    ASSERT_EQ(out[4].rfind("=== ", 0), 0u) << out[4];
    EXPECT_TRUE(legalAnswer(out[4], 4, "f5f6d3c5e6f7e7f4")) << out[4];
    EXPECT_NE(out[4].find('/'), std::string::npos) << "a searched move has its value and time";
    EXPECT_EQ(out[5], "pong 2");
    EXPECT_EQ(out[6], "status KELPO is thinking");
    const std::size_t end = out.size();
    for (std::size_t i = 7; i + 3 < end; ++i) {
        EXPECT_EQ(out[i].rfind("search ", 0), 0u) << out[i];
        EXPECT_EQ(out[i].substr(out[i].size() - 4), " 0 5") << "the first pass: " << out[i];
    }
    EXPECT_LE(end - 10, 3u) << "three best at most: " << r.out;
    EXPECT_EQ(out[end - 3].rfind("nodestats ", 0), 0u) << out[end - 3];
    EXPECT_EQ(out[end - 2], "status");
    EXPECT_EQ(out[end - 1], "pong 3");
}

// The lines of each hint: from "status KELPO is thinking" to the "status" that ends it.
std::vector<std::vector<std::string>> hintsOf(const std::vector<std::string>& out) {
    std::vector<std::vector<std::string>> hints;
    bool in = false;
    for (const std::string& line : out) {
        if (line == "status KELPO is thinking") {
            hints.emplace_back();
            in = true;
        } else if (line == "status") {
            in = false;
        } else if (in && (line.rfind("book ", 0) == 0 || line.rfind("search ", 0) == 0)) {
            hints.back().push_back(line);
        }
    }
    return hints;
}

TEST_F(Nboard, HintsFromTheBookAndTheSearches) {
    // After learning f5 d6 the book has d6 after f5, with the seed's f6 and f4.
    const char* afterF5 = "set game (;GM[Othello]B[f5];)\n";
    // Seventeen and twenty empty squares.
    const std::string exactBoard =
        "--OOOO--X-OOOOO-XXOOXOXXXOXOXXXXXXXOXXXX-XXOXOXX--OXXX-X----X--- O";
    const std::string twenty = "-------------O-O-OOOOOOOOOOOOXOOOXXOOOXO-XXXOXOO--XXXOXO--OXXXXO X";
    const std::string script = std::string("nboard 2\nset depth 8\n") +
                               "set game (;GM[Othello]B[f5]W[d6];)\nlearn\n" + afterF5 +
                               "hint 2\n" + "set game (;GM[Othello]BO[8 " + exactBoard +
                               "];)\nhint 2\n" + "set game (;GM[Othello]BO[8 " + twenty +
                               "];)\nhint 1\n" + afterF5 + "move D6/0.25/1.5\ngo\n";
    const test::CliResult r = nboard(script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = linesOf(r.out);
    ASSERT_GE(out.size(), 2u) << r.out;
    EXPECT_EQ(out[1], "learned");
    const auto hints = hintsOf(out);
    ASSERT_EQ(hints.size(), 4u) << r.out;  // the go's thinking is the fourth

    // The book's answers after f5 with their scores, then the two best values of each
    // iteration, the last at depth 8.
    const std::vector<std::string>& opening = hints[0];
    ASSERT_GE(opening.size(), 5u) << r.out;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(opening[i].rfind("book ", 0), 0u) << opening[i];
    EXPECT_NE(std::find(opening.begin(), opening.end(), "book d6 0.00 0 0"), opening.end());
    for (std::size_t i = 3; i < opening.size(); ++i) {
        EXPECT_EQ(opening[i].rfind("search ", 0), 0u) << opening[i];
        EXPECT_TRUE(legalAnswer(opening[i], 7, "f5")) << opening[i];
    }
    const std::string& best = opening[opening.size() - 2];
    const std::string& second = opening.back();
    EXPECT_EQ(best.substr(best.size() - 4), " 0 8") << best;
    EXPECT_EQ(second.substr(second.size() - 4), " 0 8") << second;
    EXPECT_GE(std::stod(best.substr(10)), std::stod(second.substr(10))) << "best first";

    // Every move exact, the best as the exact solve has it (after the midgame values that
    // order the moves).
    const std::vector<std::string>& exact = hints[1];
    ASSERT_GE(exact.size(), 2u) << r.out;
    const test::CliResult solved = cli("solve '" + exactBoard + "'");
    const int value = std::stoi(solved.out.substr(solved.out.find("value ") + 6));
    EXPECT_EQ(exact[exact.size() - 2],
              "search " + solved.out.substr(5, 2) + " " + std::to_string(value) + ".00 0 100%")
        << solved.out;
    EXPECT_EQ(exact.back().substr(exact.back().size() - 7), " 0 100%") << exact.back();

    // Won, drawn or lost with twenty.
    ASSERT_GE(hints[2].size(), 1u) << r.out;
    EXPECT_EQ(hints[2].back().substr(hints[2].back().size() - 8), " 0 100%W") << hints[2].back();

    // The program's move at the level, after a move the GUI sent with its value and time.
    ASSERT_EQ(out.back().rfind("=== ", 0), 0u) << r.out;
    EXPECT_TRUE(legalAnswer(out.back(), 4, "f5d6")) << out.back();
}

// What a GUI, a user at a terminal or a broken pipe may send: each bad line is refused with one
// line on stderr, the game stays as it was and the engine keeps answering.
TEST_F(Nboard, HostileInputLeavesTheEngineUp) {
    struct Bad {
        std::string line;
        const char* complaint;
    };
    const std::vector<Bad> bad = {
        {"nboard 3", "protocol version '3' is not 2"},
        {"set game (;GM[Chess];)", "not an Othello game"},
        {"set game f5d6", "no GGF game"},
        {"set game (;GM[Othello]B[f5]W[f5];)", "illegal move f5"},
        {"set game (;GM[Othello]B[f5]", "not closed"},
        {"set game (;GM[Othello]PB[" + std::string(5000, 'y') + "];)", "too long"},
        {"set game (;GM[Othello]BO[8 " + std::string(70, '-') + " *];)", "BO"},
        {"move a1", "not a legal move here"},
        {"move z9/1/2", "needs a square"},
        {"move PA", "a pass with a legal move"},
        {"set depth deep", "set depth needs a whole number"},
        {"set contempt lots", "set contempt needs a whole number"},
        {"hint many", "hint needs a number"},
        {std::string(100000, 'x'), "longer than 64 KB"},
    };
    std::string script = "nboard 2\nset depth 6\nset game (;GM[Othello]B[f5]W[d6];)\n";
    for (const Bad& b : bad) script += b.line + "\n";
    // Unknown commands, blank lines and bytes of any value are passed over in silence.
    script += "analyze\n\n   \nSET DEPTH 9\n\x01\xff\x80 junk\nping 7\ngo";
    const test::CliResult r = nboard(script);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> err = linesOf(r.err);
    ASSERT_EQ(err.size(), bad.size()) << r.err;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(err[i].rfind("kelpo-cli nboard: ", 0), 0u) << err[i];
        EXPECT_NE(err[i].find(bad[i].complaint), std::string::npos) << err[i];
    }
    const std::vector<std::string> out = linesOf(r.out);
    ASSERT_GE(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0], "set myname KELPO");
    EXPECT_NE(std::find(out.begin(), out.end(), "pong 7"), out.end()) << r.out;
    EXPECT_TRUE(legalAnswer(out.back(), 4, "f5d6")) << "the game is the last good one: " << r.out;
}

}  // namespace
}  // namespace kelpo
