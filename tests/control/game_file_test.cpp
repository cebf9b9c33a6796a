/*
 * Checks how text becomes a game: the program's own diagrams, move transcripts, board strings and
 * GGF records. Text goes in as bytes, and the result lands in the fixture's game and control, with
 * the start in stack entry 0, the moves in moveList and the current index at 0. Because reading
 * replaces the game in place, the tests copy what they want to compare beforehand. Replaying the
 * list afterwards shows that the moves can really be played. The file tests add what loading does
 * to the clocks and the remembered folder.
 */
#include <cstdio>
#include <string>

#include "archive/text_diagram.h"
#include "board/symmetry.h"
#include "control/position_file.h"
#include "game_fixture.h"

namespace kelpo {
namespace {

using GameFileTest = GameTest;

// A view of the string's own bytes, not a copy, so the string must outlive the reading.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST_F(GameFileTest, DiagramWrittenAndLoadedBack) {
    play(FULL_GAME);
    // Reading overwrites the game on each pass of the loop, so the moves and the start are copied
    // first.
    const MoveList played = game->moveList;
    const Position start = game->stack[0];
    for (int view = int(Symmetry::Identity); view <= int(Symmetry::AntiTranspose); ++view) {
        const std::string text = formatTextDiagram(
            "Torneo", "Rossi", "Bianchi", start, std::span<const int16_t>(played.data(), 60), view);
        readPositionText(bytesOf(text), *game, control);
        // The full stop is part of the written diagram and is read back as part of the text.
        EXPECT_STREQ(control.notesText.data(), "Torneo.");
        EXPECT_STREQ(control.blackName.data(), "Rossi.");
        EXPECT_STREQ(control.whiteName.data(), "Bianchi.");
        EXPECT_EQ(game->currentIndex, 0);
        EXPECT_EQ(game->stack[0].sideToMove, BLACK);
        // The rotated diagram gives the rotated game, move for move.
        for (int j = 0; j < 60; ++j)
            ASSERT_EQ(game->moveList[j], applySymmetry(view, played[j])) << view << " " << j;
        int last = -1;
        // A count of 60 means that the rotated moves are legal one after another, not merely equal
        // to the expected squares.
        EXPECT_EQ(replayMoves(game->stack, game->moveList, 0, last), 60) << view;
    }
}

TEST_F(GameFileTest, ShiftedNumbersOfAMidgamePosition) {
    // 24 discs (k = 20, black to move) with the numbers 21..60 on the empty squares.
    play(std::string(FULL_GAME).substr(0, 40));
    // Forty characters are 20 moves, which leave 24 discs and 40 empty squares.
    ASSERT_EQ(game->currentIndex, 20);
    const Position mid = game->stack[20];
    ASSERT_EQ(mid.sideToMove, BLACK);
    MoveList rest;
    rest.fill(-1);
    // The mask leaves the bare square number. The moves follow the order of the empty list, not an
    // order of play, so this game is compared but not replayed.
    for (int j = 0; j < 40; ++j) rest[j] = int16_t(mid.empties[j] & SQUARE_MASK);
    const std::string text = formatTextDiagram(
        "", "", "", mid, std::span<const int16_t>(rest.data(), 40), int(Symmetry::Identity));
    readPositionText(bytesOf(text), *game, control);
    // The 16 bytes of the rows are the whole board, two bits for each of the 64 squares.
    EXPECT_EQ(std::memcmp(game->stack[0].rows, mid.rows, 16), 0);
    EXPECT_EQ(game->stack[0].sideToMove, BLACK);
    for (int j = 0; j < 40; ++j) EXPECT_EQ(game->moveList[j], rest[j]) << j;
    for (int j = 40; j < 60; ++j) EXPECT_EQ(game->moveList[j], -1) << j;  // nothing left over
    EXPECT_EQ(61 - game->stack[0].emptyCount, 21);                        // shown as move 21
}

// The first three lines of each text are notes, black and white; the diagram follows. Discs beyond
// the first four count as moves made and decide the side: 11 discs give 7, so white is to move and
// the first number that counts is 8. That is why the 5 in the first case marks nothing.
TEST_F(GameFileTest, ReadingRules) {
    // In the second case the cells are 12, a dot, 3, x and o. Move 12 therefore lands on square 0
    // as index 11, move 3 on square 2 as index 2, and the discs on squares 3 and 4.
    const struct {
        const char* name;
        std::string text;
        std::string board;  // 64 cells of the start: X O or -
        int side;
        std::vector<std::pair<int, int>> moves;  // (index, square)
    } cases[] = {
        {"rows need seven cells; a short line rewrites the same row; 5 is below the first move",
         "n\nb\nw\nXX 5\nXXXXXXX\n",
         "XXXXXXX-"
         "--------"
         "--------"
         "---OX---"
         "---XO---"
         "--------"
         "--------"
         "--------",
         WHITE,  // 11 discs: k = 7, odd
         {{4, -1}}},
        {"two digits are one cell; other characters take none",
         "n\nb\nw\n/12/ . 3x o\n",
         "---XO---"
         "--------"
         "--------"
         "---OX---"
         "---XO---"
         "--------"
         "--------"
         "--------",
         BLACK,
         {{11, 0}, {2, 2}}},
        {"a lone 0 and numbers above 60 mark nothing",
         "n\nb\nw\n0 61 .. .. ..\n",
         "--------"
         "--------"
         "--------"
         "---OX---"
         "---XO---"
         "--------"
         "--------"
         "--------",
         BLACK,
         {{0, -1}, {59, -1}}},
        {"a file that ends early keeps the start",
         "only notes",
         "--------"
         "--------"
         "--------"
         "---OX---"
         "---XO---"
         "--------"
         "--------"
         "--------",
         BLACK,
         {}},
    };
    // The cases share one game and one control, so a disc or move left over from the case before
    // would show up here.
    for (const auto& c : cases) {
        readPositionText(bytesOf(c.text), *game, control);
        for (int s = 0; s < 64; ++s) {
            const int want = c.board[s] == 'X' ? BLACK : c.board[s] == 'O' ? WHITE : EMPTY;
            EXPECT_EQ(squareContent(game->stack[0], s), want) << c.name << " square " << s;
        }
        EXPECT_EQ(game->stack[0].sideToMove, c.side) << c.name;
        for (auto [index, square] : c.moves)
            EXPECT_EQ(game->moveList[index], square) << c.name << " " << index;
    }
    // These look at the last case, which has a single line: it becomes the notes, and the black
    // name left by the case before must be emptied.
    EXPECT_STREQ(control.notesText.data(), "only notes");
    EXPECT_STREQ(control.blackName.data(), "");
}

// Notes keep 31 characters and names 19. The rest of a long line is dropped and must not spill
// into the next text.
TEST_F(GameFileTest, LongTextsAreCut) {
    const std::string text =
        std::string(40, 'n') + "\n" + std::string(30, 'b') + "\n" + std::string(30, 'w') + "\n";
    readPositionText(bytesOf(text), *game, control);
    EXPECT_EQ(std::string(control.notesText.data()), std::string(31, 'n'));
    EXPECT_EQ(std::string(control.blackName.data()), std::string(19, 'b'));
    EXPECT_EQ(std::string(control.whiteName.data()), std::string(19, 'w'));
}

TEST_F(GameFileTest, LoadingFromAFile) {
    const std::string path = testing::TempDir() + "partita.txt";
    play("f5d6c3");
    const Position start = game->stack[0];
    const int16_t moves[] = {37, 43, 18};
    ASSERT_EQ(writeTextDiagram(path.c_str(), "t", "b", "w", start, moves, int(Symmetry::Identity)),
              1);
    // Clears the moves played above, so the list checked below must come from the file.
    newGame(*game);
    // Odd times left show that loading sets both clocks back to their limits.
    clocks.remaining = {5, 6};
    ASSERT_EQ(loadPositionFile(path.c_str(), *game, control, clocks), 1);
    EXPECT_EQ(game->moveList[2], 18);
    EXPECT_EQ(clocks.remaining, clocks.limit);
    // The folder is kept with its closing slash.
    EXPECT_EQ(std::string(control.fileDirectory.data()), path.substr(0, path.rfind('/') + 1));

    // A file that cannot be opened changes nothing.
    const MoveList before = game->moveList;
    const GameControl controlBefore = control;
    EXPECT_EQ(loadPositionFile("/nonexistent/x.txt", *game, control, clocks), 0);
    EXPECT_EQ(game->moveList, before);
    EXPECT_EQ(control.fileDirectory, controlBefore.fileDirectory);
}

TEST_F(GameFileTest, OtherFormatsAreRecognisedByContent) {
    const std::string start = "---------------------------OX------XO---------------------------";
    // The kind follows from whether the whole text can be read as that format. A GGF record with
    // an illegal move such as a1, or a pass while moves exist, falls back to a plain game file. So
    // does a transcript with other words after it.
    const struct {
        std::string text;
        GameTextKind kind;
        std::string board;  // of stack entry 0, as boardString writes it
        std::string moves;
        const char* black;
    } cases[] = {
        {"\n(;GM[Othello]PC[Roma]PB[Rossi]PW[Bianchi]TY[8]BO[8 " + start + " O]W[c5]B[c6];)\n",
         GameTextKind::Ggf, start + " O", "c5c6", "Rossi"},
        {"(;GM[Othello]PB[Verdi]B[f5];)(;GM[Othello]PB[second]B[d3];)", GameTextKind::Ggf,
         start + " X", "f5", "Verdi"},
        {"  f5D6c3\r\n", GameTextKind::Position, start + " X", "f5d6c3", ""},
        {start + " O; c4:+2;\n", GameTextKind::Position, start + " O", "", ""},
        {start + "\n", GameTextKind::Position, start + " X", "", ""},
        // None of them: read as a game file, whose first line becomes the notes.
        {"f5d6c3 Rossi\n", GameTextKind::GameFile, start + " X", "", ""},
        {"f5d6; notes\nBianchi\n", GameTextKind::GameFile, start + " X", "", "Bianchi"},
        {"(;GM[Othello]B[a1];)\n", GameTextKind::GameFile, start + " X", "", ""},
        {"(;GM[Othello]B[f5]W[PA];)", GameTextKind::GameFile, start + " X", "", ""},
        {"f5\nd6\n", GameTextKind::GameFile, start + " X", "", "d6"},
    };
    for (const auto& c : cases) {
        // The filler shows whether the reader really sets the name: where no black player is
        // given, it must come back empty.
        control.blackName.fill('?');
        const GameTextKind kind = readGameText(bytesOf(c.text), *game, control);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(boardString(game->stack[0]), c.board) << c.text;
        std::string moves;
        // The list ends at the first negative entry, and the squares before it are joined for
        // comparison.
        for (int j = 0; j < 60 && game->moveList[j] >= 0; ++j)
            moves += squareName(game->moveList[j]);
        EXPECT_EQ(moves, c.moves) << c.text;
        EXPECT_STREQ(control.blackName.data(), c.black) << c.text;
        EXPECT_EQ(game->currentIndex, 0);
        int last = -1;
        // Moves take two characters each, so "f5d6c3" must replay as 3 moves.
        EXPECT_EQ(replayMoves(game->stack, game->moveList, 0, last), int(c.moves.size() / 2));
    }
}

TEST_F(GameFileTest, ATranscriptFileLoadsAfterTheDialogReleasedTheTables) {
    const std::string path = testing::TempDir() + "transcript.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("f5d6c3d3c4\n", f);
    std::fclose(f);
    // Nothing between this release and the load builds the tables again, so the loader has to do
    // it before it can play the moves of the transcript.
    releaseNeighbourCounts();
    ASSERT_EQ(loadPositionFile(path.c_str(), *game, control, clocks), 1);
    EXPECT_TRUE(tablesPresent());
    EXPECT_EQ(game->moveList[4], parseSquare("c4"));
}

}  // namespace
}  // namespace kelpo
