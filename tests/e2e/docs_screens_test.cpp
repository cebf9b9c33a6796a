// The pictures of the screens in docs/screens, made from the headless screen with the shipped
// data files: a game in progress, and the same position after F6. They land in the test's
// build folder; with KELPO_DOCS_DIR set they are also written there
// (KELPO_DOCS_DIR=$PWD/docs/screens build/tests/e2e/test_e2e --gtest_filter='*DocsScreens*').
#include <cstdlib>

#include "e2e/program_run.h"
#include "platform/screenshot.h"

namespace kelpo {

TEST_F(ProgramRun, DocsScreens) {
    for (const char* name : {"K5PCX.Dat", "K5Bordi.Dat", "K5APRE.Dat"}) {
        if (!std::filesystem::exists(std::filesystem::path(KELPO_DATA_DIR) / name))
            GTEST_SKIP() << name << " is not built";
        copyDataFile(name);
    }
    auto game = std::make_unique<GameState>();
    playTranscript(*game, GAME_WITH_PASSES, 21);
    GameControl control;
    setText(control.blackName, "Rossi");
    setText(control.notesText, "Torneo di Natale");
    writeGameConfiguration(*game, control);
    ASSERT_TRUE(startUp());
    // Umano - KELPO, the legal moves shown, the clock running for white
    step("key F3\nkey Shift+F3");
    EXPECT_EQ(session->game->currentIndex, 22) << "the program answered";
    step("wait 40\nkey F11\nkey F11");  // a little time, and a pass that draws it all
    saveDocsPicture("board.png");
    step("key Shift+F5\nkey F6");
    saveDocsPicture("analysis.png");
}

}  // namespace kelpo
