// The commands of the program as a user gives them: questions, analysis, levels, modes, pages.
#include "board/position_helpers.h"
#include "e2e/program_run.h"

namespace kelpo {

namespace {
// The screen but for the places that change by themselves between two passes: the Exit
// button's pressed look and the activity indicator's row.
std::vector<uint8_t> stillScreen(const ProgramRun& run) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool exitButton = x <= 74 && y <= 13;
            const bool balls = x >= 482 && x <= 634 && y >= 271 && y <= 281;
            px.push_back(exitButton || balls ? 0 : uint8_t(run.pixel(x, y)));
        }
    return px;
}

// Pixels of a main-board square's value field that are not the board green.
int valueInk(const ProgramRun& run, Square q) {
    const int x = 44 * (q % 8), y = 44 * (q / 8);
    return 36 * 8 - run.count(101 + x, 55 + y, 136 + x, 62 + y, 2);
}
}  // namespace

TEST_F(ProgramRun, TheExitQuestionAnsweredNoRestoresTheScreenAndYesEnds) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("type f5\nkey F11\nkey F11");
    const auto before = stillScreen(*this);
    step("key Esc\nkey n\nkey F11\nkey F11");
    EXPECT_EQ(session->control.screenMode, ScreenMode::Board);
    EXPECT_TRUE(stillScreen(*this) == before) << "the screen after no";
    EXPECT_TRUE(std::filesystem::exists(SWAP_FILE_NAME));
    step("key Esc\nkey s");
    EXPECT_EQ(session->control.screenMode, ScreenMode::None);
    finish();
    EXPECT_FALSE(std::filesystem::exists(SWAP_FILE_NAME));
}

TEST_F(ProgramRun, NewGameAsksFirst) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("type f5d6");
    setText(session->control.blackName, "Rossi");
    step("key F2\nkey n");
    EXPECT_EQ(session->game->currentIndex, 2);
    step("key F2\nkey s");
    const GameState& g = *session->game;
    EXPECT_EQ(g.currentIndex, 0);
    EXPECT_EQ(g.moveList[0], -1);
    EXPECT_EQ(g.stack[0].emptyCount, 60);
    EXPECT_EQ(session->control.blackName[0], 0);
}

TEST_F(ProgramRun, LevelsCycleAndTheButtonsSetThem) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    std::vector<int> seen;
    for (int k = 0; k < 11; ++k) {
        step("key Shift+F5");
        seen.push_back(session->control.playingLevel);
    }
    EXPECT_EQ(seen, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
    step("click 580 247");  // the level 15 button, second row, last
    EXPECT_EQ(session->control.playingLevel, 15);
    step("click 620 240");  // the unlabelled level 0 button
    EXPECT_EQ(session->control.playingLevel, 0);
}

TEST_F(ProgramRun, GameModesRestartTheClocksRunningOnlyAtLevelZero) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F3");  // Umano - KELPO at level 0: the clock runs
    EXPECT_EQ(session->control.gameMode, 9);
    EXPECT_NE(session->control.clockRunning, 0);
    step("type f5");  // the program answers
    EXPECT_EQ(session->game->currentIndex, 2);
    EXPECT_LT(session->clocks.clockRemaining(WHITE), DEFAULT_TIME_LIMIT);
    step("key Shift+F5\nkey Shift+F1");  // level 6, then Umano - Umano: stopped, reset
    EXPECT_EQ(session->control.gameMode, 3);
    EXPECT_EQ(session->control.clockRunning, 0);
    EXPECT_EQ(session->clocks.clockRemaining(WHITE), DEFAULT_TIME_LIMIT);
    step("key Shift+F11");  // the clock switch
    EXPECT_NE(session->control.clockRunning, 0);
}

TEST_F(ProgramRun, AForcedPassFlipsTheSideEvenWithLegalMoves) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F6\nkey n");
    EXPECT_EQ(session->current().sideToMove, BLACK);
    step("key Shift+F6\nkey s");
    EXPECT_EQ(session->current().sideToMove, WHITE);
    EXPECT_EQ(session->game->currentIndex, 0);
    EXPECT_EQ(session->game->moveList[0], -1);
}

TEST_F(ProgramRun, AnalysisAnnotatesEveryLegalSquareAndRefusesTheEndgameEarly) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    const Square legal[] = {19, 26, 37, 44};  // d3 c4 f5 e6
    step("key Shift+F5");                     // level 6: searches of depth 6
    // F5 leaves a value only on the best move (the cursor's), F6 on every move.
    for (const char* key : {"key F5", "key F6"}) {
        step("key F2\nkey s");
        step(key);
        int valued = 0;
        for (Square q : legal) valued += valueInk(*this, q) > 0;
        EXPECT_EQ(valued, key[5] == '5' ? 1 : 4) << key;
        EXPECT_GT(valueInk(*this, session->cursorSquare()), 0) << key << ": the best move";
        EXPECT_EQ(valueInk(*this, 0), 0) << key << ": a1 is not a move";
        EXPECT_EQ(session->keepAnalysis, 1) << "until the next command";
    }
    const size_t tonesBefore = backend->speaker.log.size();
    step("key F7");
    EXPECT_TRUE(tuneAt(tonesBefore, 6)) << "F7 with 60 empty squares";
}

TEST_F(ProgramRun, HeldCtrlShowsItsPageUntilReleased) {
    writeGameConfiguration(GameState{});
    run("hold Ctrl\nwait 4\n");
    EXPECT_EQ(session->menuPage, 3);
    EXPECT_EQ(session->menuHeld, 1);
}

TEST_F(ProgramRun, TheCtrButtonKeepsItsPage) {
    writeGameConfiguration(GameState{});
    run("hold Ctrl\nwait 4\nrelease\nwait 4\nclick 530 6\nwait 4\n");
    EXPECT_EQ(session->menuPage, 3);
    EXPECT_EQ(session->menuHeld, 0);
}

}  // namespace kelpo

namespace kelpo {

TEST_F(ProgramRun, TurningTheBoardKeepsTheCursorOnItsSquare) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    session->cursorToSquare(37);  // f5
    step("key Alt+F4");
    EXPECT_EQ(session->orientation(), 2);
    EXPECT_EQ(session->cursorSquare(), 37);
    step("click 30 260");  // the "Nord" board
    EXPECT_EQ(session->orientation(), 3);
    EXPECT_EQ(session->cursorSquare(), 37);
    step("type f5");  // typed squares are the view's: f5 of this view is c4 of the board
    EXPECT_EQ(session->game->moveList[0], 26);
}

TEST_F(ProgramRun, AfterTakingBackTheProgramWaitsForTheNextCommand) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F5\nkey Shift+F3\ntype f5");  // level 6, Umano - KELPO: the program answers
    ASSERT_EQ(session->game->currentIndex, 2);
    step("key PgUp");  // back to white's move: the program does not play it again at once
    EXPECT_EQ(session->game->currentIndex, 1);
    EXPECT_EQ(session->holdProgram, 1);
    step("key F11\nkey F11");  // the next command lets it play
    EXPECT_EQ(session->game->currentIndex, 2);
}

}  // namespace kelpo
