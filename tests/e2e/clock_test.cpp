// Time in whole runs: the program's clock-bounded searches on the virtual clock, running out of
// time, Esc during a search, the time-limit dialog, and runs that repeat exactly.
#include "board/position_helpers.h"
#include "control/configuration.h"
#include "e2e/program_run.h"

namespace kelpo {

// The game is over when neither side has a move. Black's remaining time must lie strictly between
// 0 and its limit, which shows that the searches used up time without running out of it.
TEST_F(ProgramRun, AGameAtLevelZeroAgainstItselfEndsOnTheVirtualClock) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(start("key Shift+F4\n"));
    const Position& end = session->current();
    EXPECT_EQ(mobilityOf(end, BLACK) + mobilityOf(end, WHITE), 0);
    EXPECT_LT(session->clocks.clockRemaining(BLACK), DEFAULT_TIME_LIMIT) << "its time was used";
    EXPECT_GT(session->clocks.clockRemaining(BLACK), 0);
}

TEST_F(ProgramRun, TheSameScriptGivesTheSameRun) {
    const char* script = "key Alt+F10\ntype f5\nkey Shift+F3\ntype c3\nkey F6\n";
    std::vector<uint8_t> screens[2], configs[2];
    std::vector<ToneRecord> tones[2];
    for (int k = 0; k < 2; ++k) {
        // Both passes must start from the same files, so everything the first one left is deleted.
        // The directory is then entered again, as a working directory that was removed does not
        // come back with its name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        writeGameConfiguration(GameState{});
        finished = false;
        ASSERT_TRUE(start(script));
        // The screen is read while the session is still there, before finish(); the configuration
        // is read after it.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) screens[k].push_back(uint8_t(pixel(x, y)));
        finish();
        configs[k] = file(CONFIG_FILE_NAME);
        tones[k] = backend->speaker.log;
    }
    EXPECT_TRUE(screens[0] == screens[1]);
    EXPECT_EQ(configs[0], configs[1]);
    EXPECT_EQ(tones[0], tones[1]);
}

TEST_F(ProgramRun, EscDuringTheProgramsSearchMakesTheGameHumanAgainstHuman) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(start("key Shift+F4\nkey Esc\n"));
    // Mode 3 is human against human. Moves still left and an index above 0 show that Esc came in
    // mid-game.
    EXPECT_EQ(session->gameMode, 3);
    const Position& p = session->current();
    EXPECT_NE(mobilityOf(p, BLACK) + mobilityOf(p, WHITE), 0) << "stopped before the end";
    EXPECT_GT(session->game->currentIndex, 0);
}

TEST_F(ProgramRun, WithNoTimeLeftTheProgramGivesUpItsMoveWithTheErrorSound) {
    ClockTimes clocks;
    // Index 1 is white in these arrays. 18 ticks are just under a second of 18.2.
    clocks.limit[1] = clocks.remaining[1] = 18;  // white: one second
    writeGameConfiguration(GameState{}, GameControl{}, clocks);
    ASSERT_TRUE(startUp());
    step("key Shift+F3");  // Umano - KELPO; the clocks restart from the limits
    // Taken after the mode is set, so that the tune is looked for among the later tones.
    const size_t before = backend->speaker.log.size();
    step("type f5");
    EXPECT_EQ(session->game->currentIndex, 1) << "no answer";
    EXPECT_EQ(session->gameMode, 3);
    EXPECT_TRUE(tuneAt(before, 6));
}

TEST_F(ProgramRun, TheTimeLimitDialogSetsWholeMinutes) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F9\nkey Up\nkey Enter");
    // A minute is 1092 ticks, 60 seconds of 18.2. Enter sets the limit and refills the remaining
    // time with it.
    EXPECT_EQ(session->clocks.clockLimit(BLACK), 6 * 1092);
    EXPECT_EQ(session->clocks.clockRemaining(BLACK), 6 * 1092);
    step("click 300 460\nkey Down\nkey Down\nkey Esc");  // white's clock: Esc keeps the limit
    EXPECT_EQ(session->clocks.clockLimit(WHITE), DEFAULT_TIME_LIMIT);
}

}  // namespace kelpo
