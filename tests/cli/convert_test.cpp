// kelpo-cli convert: the shipped database's games through GGF, game files and transcripts, and
// the requests it refuses.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/code_page.h"
#include "archive/game_database.h"
#include "archive/ggf_game.h"
#include "base/file_read.h"
#include "board/notation.h"
#include "cli_run.h"

namespace kelpo::test {
namespace {

// Runs the convert command on real games and small hand-made inputs, and compares its output,
// files, exit status and error text with what is expected. The shipped database is decoded once
// into two parallel lists, where the same index means the same game as a transcript and as a GGF
// line. Those lists serve both as input and as the expected result, so a round trip has to give
// back the same bytes. The remaining tests write their inputs into the scratch directory first and
// then run the command there.
struct ShippedGames {
    std::vector<std::string> transcripts;
    std::vector<std::string> ggf;  // one line each, with names and the tournament as the place
};

// The static local is filled on the first call and shared afterwards. Its lambda returns a value,
// so it can use EXPECT but not ASSERT, which needs a void function.
const ShippedGames& shippedGames() {
    static const ShippedGames games = [] {
        ShippedGames out;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(readWholeFile(KELPO_SOURCE_DIR "/data/database/K5THOR.DBA", bytes, 1 << 24));
        const DatabaseImage db(bytes);
        for (int i = 0; i < db.gameCount(); ++i) {
            const DatabaseGame game = db.game(i);
            GgfGame g = standardGgfGame();
            // GGF texts are UTF-8; the notes keep 31 of the font's bytes.
            g.blackName = codePageToUtf8(db.playerName(game.black));
            g.whiteName = codePageToUtf8(db.playerName(game.white));
            // The cut comes before the conversion: 31 counts bytes of the font, while cutting the
            // UTF-8 text could split a character that takes several bytes.
            g.place = codePageToUtf8(db.tournamentLine(game.tournament).substr(0, 31));
            std::string t;
            for (uint8_t m : game.moves) {
                // A zero ends the moves of a game that does not fill the array.
                if (m == 0) break;
                g.moves.push_back(databaseSquare(m));
                t += squareName(databaseSquare(m));
            }
            out.transcripts.push_back(t);
            out.ggf.push_back(formatGgfGame(g));
        }
        return out;
    }();
    return games;
}

std::string lines(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& l : list) out += l + "\n";
    return out;
}

using Convert = CliTest;

TEST_F(Convert, ShippedGamesRoundTrip) {
    const ShippedGames& games = shippedGames();
    // Keeps the comparisons below from passing on an empty or cut-down list.
    ASSERT_GT(games.ggf.size(), 4000u);
    write("all.ggf", lines(games.ggf));

    // GGF -> transcript and GGF -> GGF, every game.
    CliResult r = cli("convert all.ggf - --to transcript");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, lines(games.transcripts));
    r = cli("convert all.ggf again.ggf");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream again(dir_ / "again.ggf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), lines(games.ggf));
    // On standard output too the texts keep the bytes a file holds.
    r = cli("convert all.ggf - --to ggf");
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of game lines twice.
    EXPECT_TRUE(r.out == lines(games.ggf));

    // GGF -> game file -> GGF keeps board, names, place and moves; transcript -> GGF -> transcript.
    // The sample includes a game whose texts are not ASCII.
    std::vector<std::size_t> sample;
    // Takes indices 0, 397, 794 and so on; more than 4000 games give at least 11 samples, which
    // limits how often the program is started.
    for (std::size_t i = 0; i < games.ggf.size(); i += 397) sample.push_back(i);
    const auto accented = std::find_if(games.ggf.begin(), games.ggf.end(), [](const auto& line) {
        return std::any_of(line.begin(), line.end(), [](char c) { return c & 0x80; });
    });
    // Without such a game the iterator would be the end, and the index made from it below would
    // lie outside the list.
    ASSERT_NE(accented, games.ggf.end());
    sample.push_back(std::size_t(accented - games.ggf.begin()));
    for (std::size_t i : sample) {
        // The --game option counts from 1, so index 397 is game 398.
        const std::string k = std::to_string(i + 1);
        r = cli("convert all.ggf g" + k + ".txt --game " + k);
        ASSERT_EQ(r.status, 0) << r.err;
        r = cli("convert g" + k + ".txt - --to ggf");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, games.ggf[i] + "\n") << "game " << k;

        // Each round writes to the same t.ggf, which exists from the second round on, hence
        // --force.
        r = cli("convert " + games.transcripts[i] + " t.ggf --force");
        ASSERT_EQ(r.status, 0) << r.err;
        r = cli("convert t.ggf");
        EXPECT_EQ(r.out, games.transcripts[i] + "\n") << "game " << k;
    }
}

TEST_F(Convert, PositionsAndOutputs) {
    const std::string board = "---------------------------OX------XO--------------------------- O";
    CliResult r = cli("convert '" + board + "' - --to ggf");
    ASSERT_EQ(r.status, 0) << r.err;
    // The 64 squares come out in rows of eight with X written as *, and the side to move follows
    // the last row.
    EXPECT_NE(r.out.find("BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- "
                         "-------- O]"),
              std::string::npos)
        << r.out;
    r = cli("convert f5d6c3 - --to obf");
    // Black's f5 turns e5, white's d6 turns d5 and black's c3 turns d4, which leaves X on c3, d4,
    // e4, e5 and f5, O on d5 and d6, and white to move.
    EXPECT_EQ(r.out, "------------------X--------XX------OXX-----O-------------------- O;\n");
    // An OBF line as a file is the board, its side to move kept.
    write("p.obf", board + "; c4:+2;\n");
    r = cli("convert p.obf - --to ggf");
    EXPECT_NE(r.out.find(" O]"), std::string::npos) << r.out << r.err;

    // An existing file is replaced only when asked.
    write("keep.ggf", "mine");
    r = cli("convert f5 keep.ggf");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kelpo-cli: keep.ggf exists; --force replaces it\n");
    std::ifstream kept(dir_ / "keep.ggf");
    // The refusal must come before the file is opened for writing, or its old content would be
    // lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    EXPECT_EQ(cli("convert f5 keep.ggf --force").status, 0);
    EXPECT_EQ(cli("convert keep.ggf").out, "f5\n");
}

TEST_F(Convert, RefusedRequestsSayWhyInOneLine) {
    // The explicit length of 5 keeps the bytes from the zero onwards; that zero sits at offset 2,
    // as the expected message says.
    write("binary.txt", std::string("K5\0\x01\x02", 5));
    write("two.ggf", "(;GM[Othello]B[f5];)\n(;GM[Othello]B[d3];)\n");
    write("bad.ggf", "(;GM[Othello]B[f5]W[f5];)");
    write("white.ggf",
          "(;GM[Othello]BO[8 ---------------------------O*------*O--------------------------- "
          "O];)");
    // Five discs with black to move, against four with white to move in white.ggf: the two cases
    // where a game file would hand the move to the other side.
    write("odd.ggf",
          "(;GM[Othello]BO[8 --------------------------OOO------*O--------------------------- "
          "*];)");
    // Each error is only a part of the expected message, looked for anywhere in the error output.
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"convert", "usage: convert"},
        {"convert f5 a b", "usage: convert"},
        {"convert f5 --bogus", "usage: convert"},
        {"convert f5 - --to pdf", "--to takes"},
        {"convert f5 out.dat", "cannot tell the format"},
        {"convert zz", "is neither a file nor a position"},
        {"convert bad.ggf", "bad.ggf: game 1: illegal move f5 (move 2)"},
        {"convert binary.txt",
         "binary.txt is no game file, GGF game or position: byte 0 at "
         "offset 2"},
        {"convert two.ggf - --to game", "a game file holds one game"},
        {"convert two.ggf - --game 3", "the input has 2 game(s)"},
        {"convert two.ggf - --game 0", "--game takes"},
        {"convert white.ggf", "a transcript starts from the standard start"},
        {"convert white.ggf - --to game", "a game file gives the move to black"},
        {"convert odd.ggf - --to game", "a game file gives the move to white"},
        {"convert f5 nodir/x.ggf", "cannot write nodir/x.ggf"},
    };
    for (const auto& c : cases) {
        const CliResult r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.errLines(), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << ": " << r.err;
        // A refused request prints nothing on standard output, even where "-" names it as the
        // target.
        EXPECT_EQ(r.out, "") << c.args;
    }
}

}  // namespace
}  // namespace kelpo::test
