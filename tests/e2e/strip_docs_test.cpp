// The pictures of the strip screens in docs/screens: the analysis screen during an exact
// analysis of a database game, and the database screen with a player filter on. Without
// KELPO_DOCS_DIR the analysis is stopped after a few rows, which keeps the test short; with it
// set (KELPO_DOCS_DIR=$PWD/docs/screens build/tests/e2e/test_e2e --gtest_filter='*StripDocs*')
// it runs until moves 35 to 60 are done and the pictures are written there too.
#include <cstdlib>

#include "e2e/program_run.h"
#include "platform/screenshot.h"

namespace kelpo {

TEST_F(ProgramRun, StripDocsScreens) {
    for (const char* name : {"K5PCX.Dat", "K5Bordi.Dat", "K5APRE.Dat", "K5THOR.DBA"}) {
        if (!std::filesystem::exists(std::filesystem::path(KELPO_DATA_DIR) / name))
            GTEST_SKIP() << name << " is not built";
        copyDataFile(name);
    }
    const bool full = std::getenv("KELPO_DOCS_DIR") != nullptr;
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    // The database screen loads its first game; to the analysis screen at its last move.
    step("key alt+f2");
    ASSERT_EQ(session->screenMode, ScreenMode::Database);
    ASSERT_EQ(session->control.gameLength, 60);
    step("key alt+f3\nkey end");
    // A wait passes a tick per look at the keyboard, and the deep endgame searches look only
    // between the moves they try, so a wait counts moves tried, not time: 160 ends in the
    // search of move 34 (27 empty squares) after seconds, where each earlier move would add
    // a minute or more.
    step(full ? "key f9\nwait 160\nkey esc" : "key f9\nwait 50\nkey esc");
    EXPECT_GT(session->gameAnalysis.count, 0);
    if (full) {
        EXPECT_GT(session->gameAnalysis.count, 20);
    }
    saveDocsPicture("analysis-screen.png");
    // Back to the database, the opening filter off and the black player's on: his games, and
    // how he fared with black.
    step("key alt+f2\nclick 379 33\nclick 414 33");
    EXPECT_EQ(session->dbFilters[0], 0);
    EXPECT_EQ(session->dbFilters[1], 1);
    saveDocsPicture("database.png");
}

}  // namespace kelpo
