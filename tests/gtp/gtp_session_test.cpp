// kelpo-cli gtp driven through its standard input, as a referee drives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"

namespace kelpo {
namespace {

// Runs one session and returns its answers, one per command (the blank line that ends each
// answer is the separator). `exitCode` receives the process status.
std::vector<std::string> runGtp(const std::string& options, const std::string& script,
                                int* exitCode = nullptr) {
    // mkstemp overwrites the six X's in place, so the path must be a writable array and not a
    // string literal. The unique name keeps sessions that run at the same time from sharing a
    // script.
    char path[] = "/tmp/kelpo_gtp_XXXXXX";
    const int fd = mkstemp(path);
    // EXPECT is used here because GoogleTest's ASSERT macros return without a value, and this
    // helper has to return a vector.
    EXPECT_GE(fd, 0);
    close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it as standard input. Binary mode keeps control bytes in a
    // script unchanged.
    std::ofstream(path, std::ios::binary) << script;
    // Both paths are quoted against spaces, while the options are left bare so that the shell
    // splits "--level 6" into two arguments. An options string therefore must not hold shell
    // metacharacters.
    const std::string cmd = std::string("'") + KELPO_CLI + "' --dir '" + KELPO_SOURCE_DIR +
                            "/data/edge_table' gtp " + options + " < " + path;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n;
    while (pipe && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // The output has been read to its end before pclose waits for the child; waiting first could
    // hang on a full pipe. The result is a wait status, not a plain exit code: 0 means a normal
    // exit with code 0, and -1 stands for a pipe that did not open.
    const int status = pipe ? pclose(pipe) : -1;
    if (exitCode) *exitCode = status;
    std::remove(path);
    std::vector<std::string> answers;
    std::size_t start = 0, end;
    // Cuts at blank lines: "= 2\n\n=\n\n" gives "= 2" and "=". Single newlines stay inside an
    // answer, so the board of showboard remains one entry.
    while ((end = out.find("\n\n", start)) != std::string::npos) {
        answers.push_back(out.substr(start, end - start));
        start = end + 2;
    }
    // After the last separator, start must equal the output length. This catches an answer that
    // lacks its closing blank line, and for a run that should print nothing it demands an empty
    // standard output.
    EXPECT_EQ(start, out.size()) << "trailing output: " << out.substr(start);
    return answers;
}

// Checks the ordinary commands in order within one game. A number before a command comes back
// directly after the "=", as "3 undo" gives "=3", and a command without one gets a bare "=".
TEST(Gtp, ScriptedSession) {
    const std::string script =
        "protocol_version\n"
        "1 name\n"
        "2 version\n"
        "known_command genmove\n"
        "known_command fly\n"
        "boardsize 8\n"
        "komi 0.5\n"
        "play black f5\n"
        "play white d6\n"
        "3 undo\n"
        "play w f6\n"
        "showboard\n"
        "final_score\n"
        "clear_board\n"
        "final_score\n"
        "quit\n"
        "name\n";  // after quit nothing is read
    // Seventeen commands are sent and sixteen answers expected, since the last name follows quit.
    // In the board, d6 is gone after the undo and white's f6 has turned e5, leaving three discs
    // each. The score is then "= 0" although komi was set to 0.5, so komi does not enter it.
    const std::vector<std::string> expected = {"= 2",
                                               "=1 KELPO",
                                               "=2 5.3",
                                               "= true",
                                               "= false",
                                               "=",
                                               "=",
                                               "=",
                                               "=",
                                               "=3",
                                               "=",
                                               "=\n"
                                               "  a b c d e f g h\n"
                                               "1 . . . . . . . . 1\n"
                                               "2 . . . . . . . . 2\n"
                                               "3 . . . . . . . . 3\n"
                                               "4 . . . O X . . . 4\n"
                                               "5 . . . X O X . . 5\n"
                                               "6 . . . . . O . . 6\n"
                                               "7 . . . . . . . . 7\n"
                                               "8 . . . . . . . . 8\n"
                                               "  a b c d e f g h\n"
                                               "black 3 white 3, black to move",
                                               "= 0",
                                               "=",
                                               "= 0",
                                               "="};
    // Starts at a value the check below rejects, so a status that was not filled in would fail the
    // test.
    int status = -1;
    EXPECT_EQ(runGtp("--level 6", script, &status), expected);
    EXPECT_EQ(status, 0);
}

// Sends all the lines through one session, so the test also shows that a refused command neither
// ends the program nor changes the game.
TEST(Gtp, MalformedCommandsGetErrorAnswers) {
    struct Case {
        const char* line;
        const char* answer;
    };
    // The order matters. Black is to move on the starting board until the line with control
    // characters plays f5, so "genmove white" and "undo" must come before it, and white's f6 after
    // it. The space after \x7f also ends the hex escape, which would otherwise take in the f of
    // f5.
    const Case cases[] = {
        {"boardsize 10", "? unacceptable size"},
        {"boardsize", "? syntax error"},
        {"boardsize eight", "? syntax error"},
        {"komi lots", "? syntax error"},
        {"play", "? syntax error"},
        {"play purple f5", "? syntax error"},
        {"play black z9", "? syntax error"},
        {"play black f5 f6", "? syntax error"},
        {"play black a1", "? illegal move"},    // not a capture
        {"play white f5", "? illegal move"},    // not white's turn
        {"play black pass", "? illegal move"},  // black has moves
        {"genmove", "? syntax error"},
        {"genmove green", "? syntax error"},
        {"genmove white", "? it is not white's turn"},
        {"undo", "? cannot undo"},
        {"fly me to the moon", "? unknown command"},
        {"7 fly", "?7 unknown command"},
        {"42", "?42 syntax error"},
        {"PLAY black f5", "? unknown command"},  // command names are case-sensitive
        {"play\x01 black\x7f f5", "="},          // control characters are dropped
        {"play\twhite\tf6  # tabs and a comment", "="},
    };
    std::string script;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        script += std::string(c.line) + "\n";
        expected.push_back(c.answer);
    }
    script += std::string(60000, 'x') + "\n";  // one very long word
    expected.push_back("? unknown command");
    script += std::string(100000, 'x') + "\n";  // longer than any command line can be
    expected.push_back("? line too long");
    script +=
        "\n   \n# only a comment\nfinal_score";  // blank lines get no answer; no final newline
    // The two accepted moves, f5 and f6, leave three discs each, hence 0. The answer also shows
    // that the session goes on after the overlong line.
    expected.push_back("= 0");
    EXPECT_EQ(runGtp("--level 6", script), expected);
}

// Covers a side without a move: the referee may ask it to move, pass for it explicitly, or go
// straight on with the other side.
TEST(Gtp, ImplicitPasses) {
    // After these moves black has no move and white has.
    const std::string opening = "d3c3b3b2e6a3a1c1";
    std::string script;
    // Two characters make a square, so i steps by 2 and i % 4 tells the colour: i = 0 is black's
    // d3, i = 2 white's c3, and i = 14 white's c1.
    for (std::size_t i = 0; i < opening.size(); i += 2)
        script +=
            std::string("play ") + (i % 4 == 0 ? "black " : "white ") + opening.substr(i, 2) + "\n";
    script +=
        "play white pass\n"  // white can move: refused
        "genmove black\n"    // black passes
        "genmove black\n"    // still nothing for black; white's turn is kept
        "undo\n"             // takes back white's c1 and the pass after it
        "play white c1\n"    // white to move again; black then has no move
        "play black pass\n"  // an explicit pass is accepted
        "genmove white\n";
    const std::vector<std::string> a = runGtp("--level 6", script);
    // Eight opening moves and seven further commands. The size is asserted first because the
    // checks below index up to 14.
    ASSERT_EQ(a.size(), 15u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], "=") << i;
    EXPECT_EQ(a[8], "? illegal move");
    EXPECT_EQ(a[9], "= pass");
    EXPECT_EQ(a[10], "= pass");
    EXPECT_EQ(a[11], "=");
    EXPECT_EQ(a[12], "=");
    EXPECT_EQ(a[13], "=");
    // Asserted before the cut below, since substr(2) on a bare "=" would throw.
    ASSERT_EQ(a[14].substr(0, 2), "= ");
    EXPECT_GE(parseSquare(a[14].substr(2)), 0) << a[14];
}

// The program plays both sides to the end; every answer is replayed and checked here.
TEST(Gtp, WholeGameAgainstItself) {
    std::string script;
    // At most 60 moves fit on the board, as four squares are filled at the start. Seventy requests
    // leave ten for passes, and those made after the end of the game are answered with a pass too.
    for (int i = 0; i < 70; ++i) script += i % 2 ? "genmove white\n" : "genmove black\n";
    script += "final_score\n";
    const std::vector<std::string> a = runGtp("--level 6", script);
    ASSERT_EQ(a.size(), 71u);

    // The game itself runs in a child process, so this process needs its own tables before it can
    // replay the moves.
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    auto stack = std::make_unique<PositionStack>();
    MoveList moves;
    resetGameState(*stack, moves);
    Position p = (*stack)[0];
    rebuildPosition(p);
    int played = 0;
    for (int i = 0; i < 70; ++i) {
        const int colour = i % 2 ? WHITE : BLACK;
        // Legal moves are worked out afresh from the replayed board, independently of the
        // program's answer, so both a wrong pass and a move made without a legal one are caught.
        markLegalMoves(p, opponent(colour));
        const bool canMove = markLegalMoves(p, colour) > 0;
        if (a[i] == "= pass") {
            EXPECT_FALSE(canMove) << "passed with a legal move at answer " << i;
            continue;
        }
        ASSERT_TRUE(canMove) << a[i];
        // The colour is set from the request number, because a pass skips the rest of the loop and
        // leaves the side to move in p as it was.
        p.sideToMove = uint8_t(colour);
        Position next;
        ASSERT_EQ(playSquare(p, next, parseSquare(a[i].substr(2))), 1) << a[i];
        p = next;
        recountPosition(p);
        ++played;
    }
    // Marks both sides on the final board before their mobility is read; the game is over when
    // neither has a move.
    markLegalMoves(p, BLACK);
    markLegalMoves(p, WHITE);
    EXPECT_EQ(mobilityOf(p, BLACK) + mobilityOf(p, WHITE), 0) << "game not finished";
    EXPECT_GE(played, 50);
    const int d = finalMargin(p, BLACK);
    // The margin is counted from black's side, so its sign picks the letter and the number is
    // printed without it: -6 becomes "W+6".
    const std::string score = d == 0 ? "0" : (d > 0 ? "B+" : "W+") + std::to_string(std::abs(d));
    EXPECT_EQ(a[70], "= " + score);
}

// Out-of-range, missing, unknown and non-numeric options must stop the program before it answers
// the name command, and with a failing status.
TEST(Gtp, BadOptionsAreRefused) {
    for (const char* opts :
         {"--level 5", "--level 16", "--minutes 0", "--level", "--speed 3", "--level six"}) {
        // Reset to 0 for each case, the value that fails the check, so the refusal has to come
        // from the run itself.
        int status = 0;
        EXPECT_TRUE(runGtp(opts, "name\n", &status).empty()) << opts;
        EXPECT_NE(status, 0) << opts;
    }
}

}  // namespace
}  // namespace kelpo

namespace kelpo {
namespace {

// Checks the syntax of the clock commands first and then their effect on genmove. The rejected
// forms are missing values, a negative time, a fractional stone count, an unknown colour and a
// word in place of a number.
TEST(Gtp, TimeCommands) {
    const std::string script =
        "known_command time_left\n"
        "time_settings 60 0 0\n"
        "time_settings 60 30 5\n"
        "time_settings 0 10 0\n"  // no time limits
        "time_settings\n"
        "time_settings 60 0\n"
        "time_settings -1 0 0\n"
        "time_settings 60 0 1.5\n"  // stones are whole
        "time_left black 12 0\n"
        "time_left white 7.5 3\n"
        "time_left red 10 0\n"
        "time_left black ten 0\n"
        "time_left black 10\n"
        // With a second and a half, a move comes at once; with a second or less the program
        // stops playing, as on its own board.
        "time_settings 60 0 0\n"
        "time_left black 1.5 0\n"
        "genmove black\n"
        "time_left white 1 0\n"
        "genmove white\n";
    const std::vector<std::string> a = runGtp("--level 0", script);
    const std::vector<std::string> expected = {"= true",
                                               "=",
                                               "=",
                                               "=",
                                               "? syntax error",
                                               "? syntax error",
                                               "? syntax error",
                                               "? syntax error",
                                               "=",
                                               "=",
                                               "? syntax error",
                                               "? syntax error",
                                               "? syntax error",
                                               "=",
                                               "="};
    // The list covers the first 15 answers. The last three are checked separately, because the
    // move black picks is not fixed.
    ASSERT_EQ(a.size(), expected.size() + 3);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(a[i], expected[i]) << i;
    EXPECT_GE(parseSquare(a[15].substr(2)), 0) << a[15];
    EXPECT_EQ(a[16], "=");
    // White was given exactly 1 second, which falls on the resigning side of the limit, while
    // black's 1.5 seconds still produced a move.
    EXPECT_EQ(a[17], "= resign");
}

}  // namespace
}  // namespace kelpo
