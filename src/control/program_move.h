// The program's own move: the book while the game follows it from the standard start, then the
// analysis driver with a mode, depth and time budget taken from the empty squares and the clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "board/position.h"

namespace kelpo {

struct SearchPlan {
    int mode;  // AnalysisMode: 1 BestValue, 5 BestEndgame, 7 TimedMove
    int depth;
    int32_t budget;  // ticks
};

// The search for `empties` empty squares at `playingLevel` (0: by the clock) with `remaining`
// ticks left on the mover's clock. With 15 or fewer empty squares the level is not consulted.
SearchPlan programSearchPlan(int empties, int playingLevel, int32_t remaining);

struct ProgramMoveRequest {
    PositionStack* stack;
    const MoveList* moveList;
    int currentIndex;
    int playingLevel = 0;
    int bookCutValue = 35;
    int randomPlay = 0;
    int32_t remaining = 0;  // clockRemaining of the side to move
    std::filesystem::path bookPath = "K5Albero.Dat";
    std::function<int32_t()> ticks;  // the run-time clock, asked only for a random book choice
};

enum class ProgramMoveKind { OutOfTime, Pass, Move };

struct ProgramMove {
    ProgramMoveKind kind = ProgramMoveKind::Pass;
    Square square = 0;
    int stopRequest = 0;  // as the search left it: 27 means the user interrupted
    bool fromBook = false;
};

// The stack entry `currentIndex` must have its legal flags for the side to move.
ProgramMove chooseProgramMove(const ProgramMoveRequest& request);

}  // namespace kelpo
