// The file and name dialogs in whole runs: a game saved as a text diagram and loaded back with
// "Carica da File", a GGF game and a transcript loaded, a picture saved, the opening chosen by
// name, the players' names and the database filters they switch.
#include <fstream>

#include "board/notation.h"
#include "board/symmetry.h"
#include "e2e/program_run.h"

namespace kelpo {

namespace {
std::string movesOf(const MoveList& moves, int n) {
    std::string t;
    for (int k = 0; k < n; ++k) t += squareName(moves[size_t(k)]);
    return t;
}
}  // namespace

TEST_F(ProgramRun, AGameSavedAsTextLoadsBackInTheViewItWasSavedIn) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, GAME_WITH_PASSES, 30);
    const MoveList moves = game->moveList;
    writeGameConfiguration(*game);
    ASSERT_TRUE(startUp());
    // The "Est" orientation board: the diagram is written as the board is seen.
    step("click 30 150");
    ASSERT_EQ(session->orientation(), 2);
    step("key Ctrl+F6\ntype partita.txt\nkey Enter");
    ASSERT_TRUE(std::filesystem::exists(dir / "partita.txt"));
    // Back to the standard view, then load it.
    step("click 30 80");
    step("hold Ctrl\nkey Ctrl+F3\nrelease\ntype part\nkey Enter\nkey Enter");
    const GameState& g = *session->game;
    EXPECT_EQ(g.currentIndex, 0);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(g.moveList[size_t(k)], applySymmetry(2, moves[size_t(k)])) << k;
    EXPECT_EQ(g.moveList[30], -1);
    EXPECT_STREQ(session->control.notesText.data(), ".");
    step("key End");
    EXPECT_EQ(session->game->currentIndex, 30);
}

TEST_F(ProgramRun, AGgfGameAndATranscriptLoadFromFile) {
    writeGameConfiguration(GameState{});
    std::ofstream(dir / "server.ggf")
        << "(;GM[Othello]PC[GGS/os]PB[Rossi]PW[M\xc3\xbcller]RE[+4]TI[05:00]TY[8]BO[8 -------- "
           "-------- -------- ---O*--- ---*O--- -------- -------- -------- O]W[c5/0.5/1.2]"
           "B[c6];)\n";
    std::ofstream(dir / "pasted.txt") << "f5d6c3d3c4\n";
    ASSERT_TRUE(startUp());
    step("hold Ctrl\nkey Ctrl+F3\nrelease\ntype server.ggf\nkey Enter");
    const GameState& g = *session->game;
    EXPECT_EQ(g.stack[0].sideToMove, WHITE);
    EXPECT_EQ(movesOf(g.moveList, 2), "c5c6");
    EXPECT_EQ(g.moveList[2], -1);
    EXPECT_STREQ(session->control.blackName.data(), "Rossi");
    EXPECT_STREQ(session->control.whiteName.data(), "M\x81ller");  // UTF-8 in, the font's bytes
    EXPECT_STREQ(session->control.notesText.data(), "GGS/os");
    step("key End");
    EXPECT_EQ(session->game->currentIndex, 2);

    step("hold Ctrl\nkey Ctrl+F3\nrelease\ntype pasted.txt\nkey Enter\nkey End");
    EXPECT_EQ(movesOf(session->game->moveList, 5), "f5d6c3d3c4");
    EXPECT_EQ(session->game->currentIndex, 5);
    EXPECT_STREQ(session->control.blackName.data(), "");
}

TEST_F(ProgramRun, APictureOfTheBoardAndTheOutputType) {
    writeGameConfiguration(GameState{});  // a first start would open the help
    ASSERT_TRUE(startUp());
    step("key Ctrl+F4");
    EXPECT_EQ(session->control.outputType, 41);
    step("key Ctrl+F5\ntype tavola.pcx\nkey Enter");
    const std::vector<uint8_t> pcx = file("tavola.pcx");
    ASSERT_GT(pcx.size(), 128u);
    EXPECT_EQ(pcx[8] | pcx[9] << 8, 279 - 24);
    // The tables the dialog released are back: the game goes on.
    step("type f5");
    EXPECT_EQ(session->game->currentIndex, 1);
}

TEST_F(ProgramRun, TheOpeningChosenByNameIsPlayed) {
    std::ofstream(dir / "K5APRE.Dat") << "f5d6c3d3c4" << std::string(50, ' ') << "Tigre\r\n"
                                      << "f5f6" << std::string(56, ' ') << "Parallela\r\n";
    writeGameConfiguration(GameState{});  // a first start would open the help
    ASSERT_TRUE(startUp());
    step("key Ctrl+F9\ntype ti\nkey Enter\nkey Enter");
    const GameState& g = *session->game;
    EXPECT_EQ(g.currentIndex, 5);
    EXPECT_EQ(movesOf(g.moveList, 5), "f5d6c3d3c4");
    EXPECT_EQ(session->cursorSquare(), parseSquare("c4"));
}

TEST_F(ProgramRun, ThePlayersNamesSwitchTheirFilters) {
    writeGameConfiguration(GameState{});  // a first start would open the help
    ASSERT_TRUE(startUp());
    step("key Ctrl+F11\ntype Rossi\nkey Enter");
    GameControl& c = session->control;
    EXPECT_STREQ(c.blackName.data(), "Rossi");
    EXPECT_EQ(c.dbFilters[1], 1);
    step("key Ctrl+F12\ntype Bianchi\nkey Enter");
    EXPECT_STREQ(c.whiteName.data(), "Bianchi");
    EXPECT_EQ(c.dbFilters[2], 1);
    // Esc clears the name, a second Esc cancels: the filter goes off.
    step("key Ctrl+F11\nkey Esc\nkey Esc");
    EXPECT_STREQ(c.blackName.data(), "");
    EXPECT_EQ(c.dbFilters[1], 0);
    step("key Ctrl+F10\ntype Campionato\nkey Enter");
    EXPECT_STREQ(c.notesText.data(), "Campionato");
}

}  // namespace kelpo
