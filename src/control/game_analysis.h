// The whole-game analysis: from the last move back to move 27, the value of each move played
// and, where one existed, a better move with its value and the reply to it.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "control/game_analysis_table.h"
#include "search/analysis.h"
#include "search/search_context.h"

namespace kelpo {

// The first stack index the analysis reaches (move 27), and the one from which it always
// solves exactly (8 empty squares or fewer before the move).
constexpr int FIRST_ANALYSED_INDEX = 26;
constexpr int EXACT_FROM_INDEX = 52;
// Stack entry the searches are handed; their children go to the entries after it, so the
// game in entries 0..60 is not disturbed.
constexpr int ANALYSIS_SCRATCH = 61;

// What the screen or a script does as the rows come; each call names the stack index i of the
// move and its row r of the table.
class GameAnalysisListener {
  public:
    virtual ~GameAnalysisListener() = default;
    virtual void movePlayed(int /*i*/, int /*r*/, const GameAnalysisTable&) {}
    virtual void valueFound(int /*i*/, int /*r*/, const GameAnalysisTable&) {}
    virtual void betterFound(int /*i*/, int /*r*/, const GameAnalysisTable&) {}
    // The row is complete and counted (also when the table is started, with r = -1).
    virtual void rowDone(int /*i*/, int /*r*/, const GameAnalysisTable&) {}
};

struct GameAnalysisRequest {
    PositionStack* stack = nullptr;
    const MoveList* moves = nullptr;
    int length = 0;  // the index the game reached when replayed
    int mode = 3;    // an AnalysisMode: 3 win/loss/draw, 5 exact
    int view = 1;    // the orientation the squares of the table are written in
    bool showReplies = true;
};

struct GameAnalysisOutcome {
    int searches = 0;
    uint64_t nodes = 0;
    bool stopped = false;  // a stop ended it; the counted rows are complete
};

// The row's y on the analysis screen for stack index i.
constexpr int analysisRowY(int i) {
    return (i * 97 - 1912) / 10;
}

// Whether the row of stack index i shows its values as margins ("%+3d"): from index 52 on, or
// in exact mode; else as the loss, draw and win marks.
constexpr bool analysisShowsMargin(int i, int mode) {
    return i >= EXACT_FROM_INDEX || mode == int(AnalysisMode::BestEndgame);
}

// The value as the rows show it: win/loss/draw values become -1, 0 or 1.
int16_t shownAnalysisValue(int value, int i, int mode);

// Runs the analysis into `table` (cleared first); ctx carries the clock whose stop ends it.
GameAnalysisOutcome analyseGame(SearchContext& ctx, const GameAnalysisRequest& request,
                                GameAnalysisTable& table, GameAnalysisListener& listener);

}  // namespace kelpo
