// The results of the whole-game analysis: one row per move from the last back, kept until a new
// game, shown on the analysis screen and written by the output commands.
#pragma once

#include <array>
#include <cstdint>

namespace kelpo {

constexpr int ANALYSIS_ROWS = 34;  // moves 27..60 of a standard game
constexpr int16_t REPLY_PASS = -1;
constexpr int16_t REPLY_NONE = -2;

// Row 0 is the last move of the game, row r the move with index length - 1 - r. Squares are
// in the view of the strip's first board.
struct GameAnalysisTable {
    int16_t count = 0;
    int16_t mode = 0;                             // 3 win/loss/draw, 5 exact
    int16_t length = 0;                           // the game's length when the analysis started
    std::array<int16_t, ANALYSIS_ROWS> played{};  // + 64 when white played it
    std::array<int16_t, ANALYSIS_ROWS> playedValue{};
    std::array<int16_t, ANALYSIS_ROWS> better{};  // -1: the move played was the best
    std::array<int16_t, ANALYSIS_ROWS> bestValue{};
    std::array<int16_t, ANALYSIS_ROWS> reply{};  // the answer to the better move
};

}  // namespace kelpo
