// The game-analysis screen as a user drives it: the strip's window over games of 60 and 12
// moves, and the backward analysis drawn row by row and stopped.
#include "e2e/program_run.h"

namespace kelpo {

namespace {
// The current position and the first and last positions on the strip, both included. Position 0 is
// the start, so a game of 60 moves has 61.
struct Window {
    int index, first, last;
};

Window windowOf(const ProgramRun& run) {
    const GameControl& c = run.session->control;
    return {run.session->game->currentIndex, c.gameWindowFirst, c.gameWindowLast};
}

// The highlighted boards of the strip, by their place in it.
std::vector<int> highlighted(const ProgramRun& run) {
    // A board counts as highlighted when its first colour is 10. All places are searched, so a
    // highlight left behind on an old board would show up.
    std::vector<int> out;
    for (int k = 0; k < STRIP_DISPLAYS; ++k)
        if (run.session->strip[size_t(k)].colours[0] == 10) out.push_back(k);
    return out;
}

// Boards lie five to a row, 59 pixels apart across and 62 down; the 20 puts the click inside the
// board. Board 19 is column 4, row 3, so the click goes to (434, 264).
std::string clickOnBoard(int k) {
    return "click " + std::to_string(178 + (k % 5) * 59 + 20) + " " +
           std::to_string(58 + (k / 5) * 62 + 20);
}
}  // namespace

// The strip holds 20 positions and slides just far enough to keep the current one in view: from
// 0-19, going right to 20 gives 1-20, and from 41-60, going left to 40 gives 40-59. A shorter game
// shows all its positions.
TEST_F(ProgramRun, TheAnalysisStripKeepsItsWindowAtBothEndsOfTheGame) {
    struct Step {
        std::string keys;
        Window window;
    };
    struct Case {
        int moves, current;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {60,
         30,
         {{"key alt+f3", {30, 11, 30}},
          {"key home", {0, 0, 19}},
          {"key left", {0, 0, 19}},
          {"key right", {1, 0, 19}},
          {clickOnBoard(19), {19, 0, 19}},
          {"key right", {20, 1, 20}},
          {"key end", {60, 41, 60}},
          {"key right", {60, 41, 60}},
          {"key left", {59, 41, 60}},
          {clickOnBoard(0), {41, 41, 60}},
          {"key left", {40, 40, 59}}}},
        {12,
         12,
         {{"key alt+f3", {12, 0, 12}},
          {"key home", {0, 0, 12}},
          {"key end", {12, 0, 12}},
          {clickOnBoard(15), {12, 0, 12}},  // past the game's end: nothing
          {clickOnBoard(5), {5, 0, 12}}}},
        {60, 10, {{"key alt+f3", {10, 0, 19}}}},
    };
    for (const Case& c : cases) {
        auto game = std::make_unique<GameState>();
        // A move takes two characters of the transcript, so 12 moves are its first 24.
        playTranscript(*game, std::string(GAME_WITH_PASSES).substr(0, size_t(2 * c.moves)),
                       c.current);
        writeGameConfiguration(*game);
        ASSERT_TRUE(startUp());
        for (const Step& st : c.steps) {
            step(st.keys);
            const Window w = windowOf(*this);
            EXPECT_EQ(w.index, st.window.index) << c.moves << ": " << st.keys;
            EXPECT_EQ(w.first, st.window.first) << c.moves << ": " << st.keys;
            EXPECT_EQ(w.last, st.window.last) << c.moves << ": " << st.keys;
            // Exactly one board may be lit, at the current position's distance from the window's
            // start.
            EXPECT_EQ(highlighted(*this), std::vector<int>{w.index - w.first}) << st.keys;
        }
        EXPECT_EQ(session->control.gameLength, c.moves);
        EXPECT_EQ(session->screenMode, ScreenMode::Analysis);
        // Each case needs a program of its own, started from its own configuration. The last
        // SetUp() leaves a fresh fixture for the TearDown() that the framework still calls.
        finish();
        TearDown();
        SetUp();
    }
}

TEST_F(ProgramRun, TheGameAnalysisWritesItsRowsAndAStopKeepsThem) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, GAME_WITH_PASSES, 60);
    writeGameConfiguration(*game);
    ASSERT_TRUE(startUp());
    // The wait must be long enough for a first row and too short for the whole table; the two
    // assertions on the count guard both ends.
    step("key alt+f3\nkey f9\nwait 400\nkey esc");
    const GameAnalysisTable& t = session->gameAnalysis;
    ASSERT_GT(t.count, 0);
    ASSERT_LT(t.count, ANALYSIS_ROWS) << "the wait should stop it before move 27";
    EXPECT_EQ(t.mode, 5);
    EXPECT_EQ(t.length, 60);
    for (int r = 0; r < t.count; ++r) {
        // Rows run upwards, 9.7 pixels apart: row 0 ends at 572 - 191 = 381, row 1 at 562 - 191 =
        // 371.
        const int y = (59 - r) * 97 / 10 - 191;  // the row's bottom line, roughly
        // Ink is measured as the area less the pixels still in colour 3, the background.
        const int ink = 9 * 120 - count(20, y - 8, 140, y, 3);
        EXPECT_GT(ink, 20) << "row " << r << " is written";
        // Values from 64 up are expected in colour 15, those below in colour 0.
        const int colour = t.played[size_t(r)] >= 64 ? 15 : 0;
        EXPECT_GT(count(8, y - 8, 72, y, colour), 20) << "row " << r << " in its mover's colour";
    }
    EXPECT_GT(9 * 150 - count(482, 340, 634, 348, 8), 20) << "the results panel shows the range";
    // The table stays through a visit to the board and is shown again.
    step("key alt+f1\nkey alt+f3");
    EXPECT_EQ(session->gameAnalysis.count, t.count);
    const int y = 59 * 97 / 10 - 191;
    EXPECT_GT(9 * 120 - count(20, y - 8, 140, y, 3), 20);
}

}  // namespace kelpo

namespace kelpo {

TEST_F(ProgramRun, RotatingTheAnalysisStripTurnsTheBoardsShownAndTheMainBoard) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, std::string(GAME_WITH_PASSES).substr(0, 24), 12);
    writeGameConfiguration(*game);
    ASSERT_TRUE(startUp());
    step("key alt+f3\nkey alt+f4");
    // Twelve moves fill boards 0 to 12 with positions; the unused ones behind them keep
    // orientation 1.
    for (int k = 0; k < STRIP_DISPLAYS; ++k)
        EXPECT_EQ(session->strip[size_t(k)].orientation, k <= 12 ? 2 : 1) << "board " << k;
    EXPECT_EQ(session->orientation(), 2);
    // With the first turn this makes four, a full circle back to 1.
    step("key alt+f4\nkey alt+f4\nkey alt+f4");
    EXPECT_EQ(session->orientation(), 1);
    EXPECT_EQ(session->strip[0].orientation, 1);
}

}  // namespace kelpo
