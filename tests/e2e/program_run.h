// Whole runs of the program on the headless backend, in a directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/session.h"
#include "platform/headless_platform.h"

namespace kelpo {

class ProgramRun : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // Copies a shipped data file of the build into the run's directory.
    void copyDataFile(const char* name);
    // Starts the program on the script and plays it through the main loop; shutdown waits for
    // finish() so that the screen can be looked at first. False when start-up failed.
    bool start(const std::string& script);
    // Start-up only; then step() runs passes of the main loop until the events are used up.
    bool startUp(const std::string& script = "");
    void step(const std::string& script);
    void finish();
    // start, then finish.
    void run(const std::string& script) {
        ASSERT_TRUE(start(script));
        finish();
    }

    // What the run left behind.
    int pixel(int x, int y) const { return backend->video.at(x, y); }
    // Pixels of a rectangle that have colour c.
    int count(int x1, int y1, int x2, int y2, int c) const;
    // The tones played, as (divisor, ms) pairs from entry `from` on.
    std::vector<std::pair<int, int>> tones(size_t from = 0) const;
    // Whether tune n was played at entry `at` of the tone log.
    bool tuneAt(size_t at, int n) const;
    bool tunePlayed(int n) const;
    std::vector<uint8_t> file(const char* name) const;
    // The screen as a PNG in the test's build folder, and in $KELPO_DOCS_DIR when it is set.
    void saveDocsPicture(const char* name) const;

    std::filesystem::path dir, home;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Session> session;
    bool finished = false;
};

// A finished game of 60 moves with three passes: the moves in order.
inline constexpr const char* GAME_WITH_PASSES =
    "e6f6c4c5d6c7b6e7f7g7h8g5g6b4c6a5g4b3b8f4d7b7b5c8c3d2a4a6a2h6c2d8e1d3e3g8a8g3h7b2a1e2h4e8f3"
    "b1h5d1h2f2a7f5c1g2h3f1g1a3h1f8";

// A game state from a transcript, each side passing when it has no move; `moves` moves played.
void playTranscript(GameState& game, const std::string& transcript, int moves = 999);
// Writes a configuration file with that game, the rest default.
void writeGameConfiguration(const GameState& game, const GameControl& control = GameControl{},
                            const ClockTimes& clocks = ClockTimes{});

}  // namespace kelpo
