/*
 * Reads games in GGF text and checks the fields, the moves and the error messages, and that a game
 * written out reads back the same. One long game with two passes serves as the reference:
 * PASS_GAME_RECORDS is its GGF form and PASS_GAME_MOVES the plain squares it must yield. Passes
 * appear in the text but not in a game's move list, which is why the two strings differ. The board
 * tables are built once, before the first test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ggf_game.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"

namespace kelpo {
namespace {

// A whole game with two passes (white's, recorded as PA) that ends with d1 still empty.
const char* PASS_GAME_MOVES =
    "e6d6c4f6f7f8d7c6e7f4b6a6g5d8g7h4b7h7h8g6h6c5e3f5g8c7c8f2e8h5e2d2d3c2f1b8g2b4g4e1f3h1a3g1a8"
    "a4b5a7b3b2a5c3a1b1a2h2g3h3c1";
const char* PASS_GAME_RECORDS =
    "B[e6]W[d6]B[c4]W[f6]B[f7]W[f8]B[d7]W[c6]B[e7]W[f4]B[b6]W[a6]B[g5]W[d8]B[g7]W[h4]B[b7]W[h7]"
    "B[h8]W[g6]B[h6]W[c5]B[e3]W[f5]B[g8]W[c7]B[c8]W[f2]B[e8]W[h5]B[e2]W[d2]B[d3]W[c2]B[f1]W[b8]"
    "B[g2]W[b4]B[g4]W[e1]B[f3]W[h1]B[a3]W[g1]B[a8]W[a4]B[b5]W[a7]B[b3]W[b2]B[a5]W[c3]B[a1]W[b1]"
    "B[a2]W[PA]B[h2]W[g3]B[h3]W[PA]B[c1]";
// The star stands for black, both on the squares and as the side to move at the end. This is the
// usual start, so adding it to a game changes nothing about the moves that are legal.
const char* START_BOARD =
    "BO[8 -------- -------- -------- ---O*--- ---*O--- -------- -------- -------- *]";

class GgfGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
};

// Squares are joined without separators and no pass is marked, so the result compares directly
// with PASS_GAME_MOVES.
std::string transcript(const std::vector<Square>& moves) {
    std::string t;
    for (Square s : moves) t += squareName(s);
    return t;
}

TEST_F(GgfGameTest, ReadsFieldsMovesAndPasses) {
    // The text packs in several edge cases: blanks before the game, an escaped bracket inside a
    // name, a tab that must become a blank, and a comment that is skipped.
    const std::string text = std::string("  (;GM[Othello]PC[NBoard]DT[2026-12-25 10:00:00 GMT]") +
                             "PB[Rossi \\] Mario]PW[Bianchi\tLuca]RE[+42.000]TI[15:00//02:00]" +
                             "TY[8]" + START_BOARD + "C[a comment]\n" + PASS_GAME_RECORDS + ";)\n";
    GgfGame g;
    std::string error;
    std::size_t used = 0;
    ASSERT_TRUE(readGgfGame(text, g, error, &used)) << error;
    // The count includes the leading blanks and ends right after the closing mark; only the final
    // line end is left over.
    EXPECT_EQ(used, text.size() - 1);
    EXPECT_EQ(g.place, "NBoard");
    EXPECT_EQ(g.date, "2026-12-25 10:00:00 GMT");
    EXPECT_EQ(g.blackName, "Rossi ] Mario");
    EXPECT_EQ(g.whiteName, "Bianchi Luca");
    EXPECT_EQ(g.result, "+42.000");
    EXPECT_EQ(g.timeControl, "15:00//02:00");
    EXPECT_EQ(g.sideToMove(), BLACK);
    EXPECT_EQ(transcript(g.moves), PASS_GAME_MOVES);

    // What is written reads back as the same game, passes written where the game has them.
    const std::string written = formatGgfGame(g);
    EXPECT_NE(written.find("B[a2]W[PA]B[h2]"), std::string::npos) << written;
    EXPECT_EQ(written.find('\n'), std::string::npos);
    GgfGame again;
    ASSERT_TRUE(readGgfGame(written, again, error)) << error;
    // Formatting the game read back must give the same text, so nothing written is lost or changed
    // by reading it.
    EXPECT_EQ(formatGgfGame(again), written);
    EXPECT_EQ(again.blackName, g.blackName);
    EXPECT_EQ(transcript(again.moves), PASS_GAME_MOVES);
}

TEST_F(GgfGameTest, AnnotationsLeftOutPassesAndOwnBoards) {
    // Evaluations after the square are dropped, times added up per colour; a pass left out is
    // made anyway.
    std::string records = PASS_GAME_RECORDS;
    for (std::size_t at; (at = records.find("W[PA]")) != std::string::npos;) records.erase(at, 5);
    // The first 10 characters, B[e6]W[d6], are replaced by the same moves with annotations. The
    // time is the third part: 3.2 seconds for e6, and 0.1 for d6, whose evaluation is empty.
    const std::string text = "(;GM[Othello]B[e6/1.50/3.2]W[d6//0.1]" + records.substr(10) + ";)";
    GgfGame g;
    std::string error;
    ASSERT_TRUE(readGgfGame(text, g, error)) << error;
    EXPECT_EQ(transcript(g.moves), PASS_GAME_MOVES);
    EXPECT_DOUBLE_EQ(g.secondsUsed[BLACK], 3.2);
    EXPECT_DOUBLE_EQ(g.secondsUsed[WHITE], 0.1);

    // A board of its own with white to move, written in either set of letters.
    const std::string board =
        "(;GM[Othello]BO[8 xxxxxxxx oooooooo " + std::string(48, '.') + " O]W[PA]B[a3];)";
    // Black fills row 1 and white row 2. White has no empty square beyond the black row, so the
    // pass is legal, and a3 then takes a2 between itself and a1.
    ASSERT_TRUE(readGgfGame(board, g, error)) << error;
    // The side is the one named by the board, before the pass. The pass itself is not stored,
    // which leaves a3 as the only move, and the moves of the earlier read into g are gone.
    EXPECT_EQ(g.sideToMove(), WHITE);
    EXPECT_EQ(discsOf(g.start, BLACK), 8);
    ASSERT_EQ(g.moves.size(), 1u);
    EXPECT_EQ(boardString(g.start),
              std::string(8, 'X') + std::string(8, 'O') + std::string(48, '-') + " O");
}

TEST_F(GgfGameTest, SeveralGames) {
    const std::string one = "(;GM[Othello]PB[a]PW[b]B[f5]W[d6];)";
    const std::string two = "(;GM[Othello]PB[c]PW[d]" + std::string(START_BOARD) + "B[e6];)";
    std::vector<GgfGame> games;
    std::string error;
    // A byte order mark before the first game is no text outside the games.
    ASSERT_TRUE(readGgfGames("\xEF\xBB\xBF" + one + "\r\n" + two + "\n\n", games, error)) << error;
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].blackName, "c");
    EXPECT_EQ(transcript(games[0].moves), "f5d6");
    EXPECT_EQ(transcript(games[1].moves), "e6");

    // Text after the last game is taken as the start of another one, so the message names game 3
    // although only two were written.
    EXPECT_FALSE(readGgfGames(one + "\n" + two + " junk", games, error));
    EXPECT_NE(error.find("game 3:"), std::string::npos) << error;
    EXPECT_EQ(games.size(), 2u);
    EXPECT_FALSE(readGgfGames(one + "(;GM[Othello]B[a1];)", games, error));
    EXPECT_EQ(error, "game 2: illegal move a1 (move 1)");
    // Text with no game in it is an error, not an empty list.
    EXPECT_FALSE(readGgfGames(" \n", games, error));
}

TEST_F(GgfGameTest, MalformedGamesAreRefusedWithOneLine) {
    const std::string longName(GGF_VALUE_MAX + 1, 'x');
    // Each message needs only to contain the text given. In the last case four black discs stand
    // alone: neither side can move, so the game is already over and even a pass comes too late.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "no GGF game"},
        {"GM[Othello]", "no GGF game"},
        {"(;GM[Othello]B[f5]", "not closed by \";)\""},
        {"(;GM[Othello]PB[open", "value of PB is not closed"},
        {"(;GM[Othello]PB[" + longName + "];)", "value of PB is too long"},
        {"(;GM[Othello] pb[x];)", "expected a property"},
        {"(;GM[Othello]PB;)", "expected a property"},
        {"(;GM[Go]B[f5];)", "not an Othello game"},
        {"(;GM[Othello]TY[10];)", "only 8 x 8 Othello"},
        {"(;GM[Othello]TY[a8];)", "only 8 x 8 Othello"},
        {"(;BO[10 -];)", "only 8 x 8 boards"},
        {"(;BO[8 ---];)", "BO needs 64 squares"},
        {"(;BO[8 " + std::string(63, '-') + "? *];)", "bad square '?'"},
        {"(;BO[8 " + std::string(64, '-') + " Z];)", "bad side to move 'Z'"},
        {"(;BO[8 " + std::string(64, '-') + " * *];)", "text after the side"},
        {"(;BO[8 " + std::string(64, '-') + " *];)", "at least 4 discs"},
        {"(;B[f5]" + std::string(START_BOARD) + ";)", "board comes after the moves"},
        {"(;" + std::string(START_BOARD) + START_BOARD + ";)", "two boards"},
        {"(;B[z9];)", "bad move 'z9' (move 1)"},
        {"(;B[f5]W[e6];)", "illegal move e6 (move 2)"},
        {"(;W[f5];)", "white moves out of turn (move 1)"},
        {"(;B[f5]B[d6];)", "black moves out of turn (move 2)"},
        {"(;B[PA];)", "a pass with a legal move (move 1)"},
        {"(;BO[8 *" + std::string(63, '-') + " O]W[a2];)", "at least 4 discs"},
        {"(;BO[8 ****" + std::string(60, '-') + " *]W[PA];)", "after the end of the game"},
    };
    for (const auto& c : cases) {
        GgfGame g;
        std::string error;
        EXPECT_FALSE(readGgfGame(c.text, g, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kelpo
