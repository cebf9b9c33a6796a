// Start-up and shutdown: a first start, a start from a saved game, the end of a run, and the
// start that finds too little memory.
#include <csignal>
#include <utility>

#include "board/tables.h"
#include "control/configuration.h"
#include "control/main_loop.h"
#include "control/startup.h"
#include "e2e/program_run.h"
#include "platform/headless_script.h"
#include "platform/quit_signal.h"
#include "screen/windows.h"

namespace kelpo {

TEST_F(ProgramRun, AFirstStartInAnEmptyDirectory) {
    run("wait 1\n");
    EXPECT_TRUE(std::filesystem::exists("K5Albero.Dat")) << "the book is created";
    EXPECT_TRUE(tuneAt(0, 2)) << "the help opens at once";
    const GameControl& c = session->control;
    EXPECT_EQ(c.playingLevel, 0);
    EXPECT_EQ(c.gameMode, 3);
    EXPECT_EQ(session->clocks.clockLimit(BLACK), 5460);
    EXPECT_EQ(session->clocks.clockLimit(WHITE), 5460);
    EXPECT_FALSE(std::filesystem::exists(CONFIG_FILE_NAME)) << "written only by auto-save";
}

TEST_F(ProgramRun, AStartFromAGameSavedOnTheDatabaseScreen) {
    // A first run: auto-save on, three moves, then the database screen; the run ends there.
    writeGameConfiguration(GameState{});
    run("key Alt+F10\ntype f5d6c3\nkey Alt+F2\n");
    ASSERT_EQ(session->control.screenMode, ScreenMode::None);
    const auto saved = file(CONFIG_FILE_NAME);
    ASSERT_EQ(saved.size(), size_t(CONFIG_SIZE));
    session.reset();
    backend.reset();

    // The next run starts on the board screen at the saved move, human against human, with the
    // link and auto-save off, and leaves the file as it was.
    finished = false;
    ASSERT_TRUE(startUp());
    const GameControl& c = session->control;
    EXPECT_EQ(c.screenMode, ScreenMode::Board);
    EXPECT_EQ(session->game->currentIndex, 3);
    EXPECT_EQ(c.gameMode, 3);
    EXPECT_EQ(c.linkPort, 0);
    EXPECT_EQ(c.autoSave, 0);
    step("key F11\nkey F11");
    finish();
    EXPECT_EQ(file(CONFIG_FILE_NAME), saved);
}

TEST_F(ProgramRun, ShutdownClosesTheDatabaseSaysGoodbyeOnTheLinkAndPlaysItsTunes) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Esc\nkey n");  // leaves a swap file
    ASSERT_TRUE(std::filesystem::exists(SWAP_FILE_NAME));
    // The link as its switch leaves it: port 2 open.
    backend->com2.open(192);
    session->control.linkPort = 2;
    const size_t tonesBefore = backend->speaker.log.size();
    step("key Esc\nkey s");
    finish();
    EXPECT_EQ(backend->com2.sent, std::vector<uint8_t>{27});
    EXPECT_FALSE(session->database.isOpen());
    EXPECT_TRUE(tuneAt(tonesBefore, 4));
    EXPECT_TRUE(tuneAt(tonesBefore + 9, 5));
    EXPECT_FALSE(backend->video.graphics()) << "the text screen is back";
    EXPECT_FALSE(std::filesystem::exists(SWAP_FILE_NAME));
}

TEST_F(ProgramRun, WithTheSoundOffShutdownIsSilent) {
    writeGameConfiguration(GameState{});
    run("key Shift+F12\n");
    EXPECT_EQ(session->control.soundEnabled, 0);
    EXPECT_TRUE(backend->speaker.log.empty());
}

TEST_F(ProgramRun, TooLittleMemoryEndsBeforeTheScreenWithBothTunes) {
    setTableBlockBudget(2);  // the edge table and one of the row tables
    testing::internal::CaptureStdout();
    EXPECT_FALSE(startUp("key F2\n"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, std::string(OUT_OF_MEMORY_TEXT) + "\n");
    EXPECT_FALSE(backend->video.graphics());
    EXPECT_EQ(backend->video.dirtyCount(), 1) << "only the text mode was set";
    EXPECT_TRUE(tuneAt(0, 4));
    EXPECT_TRUE(tuneAt(9, 5));
    EXPECT_FALSE(std::filesystem::exists("K5Albero.Dat"));
}

TEST_F(ProgramRun, ASignalEndsTheRunThroughShutdown) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("type f5");
    installQuitSignals();
    std::raise(SIGTERM);
    step("wait 1");  // the next wait for input
    EXPECT_EQ(session->control.screenMode, ScreenMode::None);
    EXPECT_EQ(session->game->currentIndex, 1);
    finish();
    EXPECT_FALSE(backend->video.graphics());
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace kelpo

namespace kelpo {

TEST_F(ProgramRun, MovesGoOutOnTheLinkAndMovesFromItAreNotEchoed) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    backend->com2.open(192);
    session->control.linkPort = 2;
    step("type f5");
    EXPECT_EQ(backend->com2.sent, (std::vector<uint8_t>{'F', '5'}));
    backend->com2.feed("d6");
    step("wait 10\nkey F11\nkey F11");  // the bytes are read while no key waits
    EXPECT_EQ(session->game->currentIndex, 2) << "the peer's d6 is played";
    EXPECT_EQ(backend->com2.sent.size(), 2u) << "and not sent back";
}

}  // namespace kelpo

namespace kelpo {

TEST_F(ProgramRun, ASignalStopsAGameThatTheProgramPlaysAgainstItself) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    session->control.gameMode = 12;  // KELPO - KELPO: no wait for input until the game ends
    installQuitSignals();
    std::raise(SIGINT);
    mainLoopPass(*session);
    EXPECT_EQ(session->control.screenMode, ScreenMode::None);
    EXPECT_EQ(session->game->currentIndex, 0) << "stopped before its next move";
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace kelpo

namespace kelpo {

TEST_F(ProgramRun, TheCloseButtonAsksEvenWhileTheProgramPlaysItself) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    session->control.gameMode = 12;
    backend->closeClicked = true;
    backend->append(parseScript("key n\n").events);
    mainLoopPass(*session);  // the question instead of the program's first move: no
    EXPECT_EQ(session->control.screenMode, ScreenMode::Board);
    EXPECT_EQ(session->game->currentIndex, 0);
    EXPECT_EQ(session->control.gameMode, 12);
    backend->closeClicked = true;
    backend->append(parseScript("key s\n").events);
    mainLoopPass(*session);
    EXPECT_EQ(session->control.screenMode, ScreenMode::None);
}

}  // namespace kelpo
