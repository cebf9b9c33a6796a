// Whole games on the headless backend: moves typed and clicked, passes, stepping, the program
// playing itself, the end of a game.
#include <filesystem>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/configuration.h"
#include "e2e/program_run.h"
#include "screen/panels.h"

namespace kelpo {

namespace {
// The index of the first position in the game where the side to move must pass.
int firstPass(const std::string& transcript) {
    for (int k = 1; k < 60; ++k) {
        auto g = std::make_unique<GameState>();
        playTranscript(*g, transcript, k);
        Position p = g->stack[k];
        rebuildPosition(p);
        if (mobilityOf(p, p.sideToMove) == 0 && mobilityOf(p, opponent(p.sideToMove)) != 0)
            return k;
    }
    return -1;
}

std::string movesOf(const GameState& g) {
    std::string t;
    for (int k = 0; k < g.currentIndex; ++k) t += squareName(g.moveList[size_t(k)]);
    return t;
}

// The status line's box and text as drawn for that screen and position (the activity
// indicator's row below them is left out).
void expectStatusLine(const ProgramRun& run, const Position& p, const char* what) {
    HeadlessVideo reference;
    DevicePlatform machine{Devices{&reference}};
    Screen s{machine};
    drawStatusLine(s, statusLineFor(ScreenMode::Board, p));
    int differing = 0;
    for (int y = 258; y <= 270; ++y)
        for (int x = 482; x <= 634; ++x)
            differing += reference.at(x, y) != run.backend->video.at(x, y);
    EXPECT_EQ(differing, 0) << what << ": " << statusLineFor(ScreenMode::Board, p).text;
}
}  // namespace

TEST_F(ProgramRun, MovesTypedInEitherOrderAndClicked) {
    writeGameConfiguration(GameState{});  // no help at the start
    // f5, D6, 3c, then f g 5 (the repeated letter only moves the cursor), then a click on e6
    ASSERT_TRUE(start("type f5\ntype D6\ntype 3c\ntype fg5\nclick 294 264\n"));
    const GameState& g = *session->game;
    EXPECT_EQ(movesOf(g), "f5d6c3g5e6");
    EXPECT_EQ(g.currentIndex, 5);
}

TEST_F(ProgramRun, PassesByEnterAndByClickAndStepping) {
    auto game = std::make_unique<GameState>();
    const int k = firstPass(GAME_WITH_PASSES);
    ASSERT_GT(k, 0);
    playTranscript(*game, GAME_WITH_PASSES, k);
    writeGameConfiguration(*game);
    const int passer = game->stack[k].sideToMove;
    ASSERT_TRUE(startUp());
    const GameState& g = *session->game;
    auto at = [&](int index, int side, const char* what) {
        EXPECT_EQ(g.currentIndex, index) << what;
        EXPECT_EQ(g.stack[size_t(g.currentIndex)].sideToMove, side) << what;
    };
    step("key Enter");
    at(k, opponent(passer), "Enter passes");
    step("key PgUp");
    at(k, passer, "PgUp takes the pass back");
    step("key PgUp");
    at(k - 1, opponent(passer), "then a move");
    step("key PgDn");
    at(k, passer, "PgDn plays it again");
    step("click 140 60");
    at(k, opponent(passer), "a click on any square passes");
}

TEST_F(ProgramRun, HomeEndAndPageDownReplayTheMoveList) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, GAME_WITH_PASSES, 20);
    writeGameConfiguration(*game);
    ASSERT_TRUE(start("key Home\nkey PgDn\nkey PgDn\nkey End\n"));
    const GameState& g = *session->game;
    auto whole = std::make_unique<GameState>();
    playTranscript(*whole, GAME_WITH_PASSES);
    EXPECT_EQ(g.currentIndex, whole->currentIndex);
    EXPECT_EQ(movesOf(g), movesOf(*whole));
    const Position& last = g.stack[size_t(g.currentIndex)];
    EXPECT_EQ(mobilityOf(last, BLACK) + mobilityOf(last, WHITE), 0);
    expectStatusLine(*this, last, "the end of the game");
}

TEST_F(ProgramRun, TheProgramPlaysItselfToTheEndAndAutoSaveKeepsTheGame) {
    writeGameConfiguration(GameState{});
    // auto-save on, level 6, then KELPO - KELPO: the game runs to its end before the script's
    // end is taken as the exit
    ASSERT_TRUE(start("key Alt+F10\nkey Shift+F5\nkey Shift+F4\n"));
    const GameControl& c = session->control;
    const GameState& g = *session->game;
    EXPECT_EQ(c.gameMode, 3);
    EXPECT_EQ(c.clockRunning, 0);
    EXPECT_EQ(c.playingLevel, 6);
    const Position& end = g.stack[size_t(g.currentIndex)];
    EXPECT_EQ(mobilityOf(end, BLACK) + mobilityOf(end, WHITE), 0);
    expectStatusLine(*this, end, "the result");
    finish();

    // The configuration holds the finished game, and its moves replay legally from the start.
    GameControl read;
    auto saved = std::make_unique<GameState>();
    ClockTimes times;
    ASSERT_EQ(readConfiguration(CONFIG_FILE_NAME, read, *saved, times), 1);
    EXPECT_EQ(read.playingLevel, 6);
    EXPECT_EQ(saved->currentIndex, g.currentIndex);
    auto replay = std::make_unique<GameState>();
    playTranscript(*replay, movesOf(*saved));
    EXPECT_EQ(replay->currentIndex, g.currentIndex);
    const Position& r = replay->stack[size_t(replay->currentIndex)];
    EXPECT_EQ(discsOf(r, BLACK), discsOf(end, BLACK));
    EXPECT_EQ(discsOf(r, WHITE), discsOf(end, WHITE));
}

TEST_F(ProgramRun, TheProgramPassesByItselfNearTheEnd) {
    auto game = std::make_unique<GameState>();
    const int k = firstPass(GAME_WITH_PASSES);
    playTranscript(*game, GAME_WITH_PASSES, k - 2);
    writeGameConfiguration(*game);
    ASSERT_TRUE(start("key Shift+F5\nkey Shift+F4\n"));
    const GameState& g = *session->game;
    const Position& end = g.stack[size_t(g.currentIndex)];
    EXPECT_EQ(mobilityOf(end, BLACK) + mobilityOf(end, WHITE), 0);
    expectStatusLine(*this, end, "the result");
}

}  // namespace kelpo
