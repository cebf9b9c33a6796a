// The program's own move: the book while the game follows it from the standard start, then the
// analysis driver with a mode, depth and time budget taken from the empty squares and the clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "base/command_codes.h"
#include "board/position.h"
#include "devices/game_clocks.h"
#include "search/analysis.h"
#include "search/analysis_view.h"

namespace kelpo {

struct SearchPlan {
    AnalysisMode mode;  // BestValue, BestEndgame or TimedMove
    int depth;
    int32_t budget;  // ticks
};

// The search for `empties` empty squares at `playingLevel` (0: by the clock) with `remaining`
// ticks left on the mover's clock. With 15 or fewer empty squares the level is not consulted.
SearchPlan programSearchPlan(int empties, int playingLevel, int32_t remaining);

struct ProgramMoveRequest {
    PositionStack* stack = nullptr;
    const MoveList* moveList = nullptr;
    int currentIndex = 0;
    int playingLevel = 0;
    int bookCutValue = 35;
    int randomPlay = 0;
    GameClocks* clocks = nullptr;  // required: the mover's time and the search budget
    AnalysisView* view = nullptr;  // none: a silent analysis
    std::filesystem::path bookPath = "K5Albero.Dat";
    std::function<int32_t()> ticks;  // the run-time clock, asked only for a random book choice
};

enum class ProgramMoveKind { OutOfTime, Pass, Move };

struct ProgramMove {
    ProgramMoveKind kind = ProgramMoveKind::Pass;
    Square square = 0;
    int stopRequest = 0;  // as the search left it: 27 means the user interrupted
    bool fromBook = false;
    uint64_t nodes = 0;
};

// The stack entry `currentIndex` must have its legal flags for the side to move. Out of time
// (18 ticks or less left) nothing is chosen; the caller makes the game human against human.
ProgramMove chooseProgramMove(const ProgramMoveRequest& request);

struct Session;
// The program's move in the board screen: PlayMove with the cursor on the move, or None when
// it has no time left (the game then becomes human against human).
Command programMove(Session& s);

}  // namespace kelpo
