// Shared set-up of the control tests: tables without an edge file, and whole games.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/game_control.h"

namespace kelpo {

// A complete tournament game with passes near its end.
inline constexpr const char* FULL_GAME =
    "f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5g6h7c7d3g7b6a6b5a5h4h3h2g3b4a4e2f1c2f2d2b3d1e1g1"
    "b1h8g8a2a3a7b7a8b8c1h1g2b2a1";

class GameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
    void SetUp() override {
        game = std::make_unique<GameState>();
        newGame(*game);
    }
    // Plays a transcript from the start as the game does, passing where a side has no move;
    // the game then stands at its end.
    void play(const std::string& transcript) {
        newGame(*game);
        int k = 0;
        for (std::size_t i = 0; i + 1 < transcript.size(); i += 2, ++k) {
            Position& p = game->stack[k];
            if (mobilityOf(p, p.sideToMove) == 0) {
                p.sideToMove = uint8_t(opponent(p.sideToMove));
                markLegalMoves(p, p.sideToMove);
            }
            const Square s = parseSquare(transcript.substr(i, 2));
            ASSERT_EQ(playSquare(p, game->stack[k + 1], s), 1) << transcript.substr(i, 2);
            game->moveList[k] = int16_t(s);
        }
        game->currentIndex = int16_t(k);
    }
    std::unique_ptr<GameState> game;
    GameControl control;
    ClockTimes clocks;
};

}  // namespace kelpo
