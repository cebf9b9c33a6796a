// The program as an engine of other programs (a match manager over GTP, a GUI over the NBoard
// protocol): the clock those keep for its side, and its move on that clock.
#pragma once

#include <cstdint>
#include <filesystem>

#include "board/position.h"
#include "search/analysis_view.h"

namespace kelpo::cli {

// Seconds as the protocols give them, to whole ticks, rounded down; negative is 0.
int32_t secondsToTicks(double seconds);

// Main time, then Canadian byo-yomi: `periodStones` moves in each period of `periodTicks`.
struct TimeSettings {
    int32_t mainTicks = 0;
    int32_t periodTicks = 0;
    int periodStones = 0;  // 0: no periods, the main time is all there is
};

// One side's time under those settings.
class MatchClock {
  public:
    void reset(const TimeSettings& settings);
    // What the manager says is left: the main time (stones 0), or `ticks` for the next `stones`
    // moves of a period.
    void setLeft(int32_t ticks, int stones);
    // All that is left before the clock falls.
    int32_t total() const;
    // What the next move may take without leaving the rest of the game short.
    int32_t forThisMove() const;
    // A move that took `ticks`.
    void charge(int32_t ticks);

  private:
    TimeSettings settings_;
    int32_t main_ = 0;
    int32_t period_ = 0;
    int stones_ = 0;  // moves left in the period; 0 in the main time
};

struct EngineMoveRequest {
    PositionStack* stack = nullptr;  // the game; the records after `index` are the search's
    const MoveList* moves = nullptr;
    int index = 0;
    int level = 0;  // 0: by the clock, 6..15: fixed depth
    std::filesystem::path book;
    int32_t available = 0;         // MatchClock::forThisMove
    int32_t total = 0;             // MatchClock::total
    AnalysisView* view = nullptr;  // none: silent
};

struct EngineMove {
    enum class Kind { Move, Pass, Resign } kind = Kind::Pass;
    Square square = 0;
    bool fromBook = false;
    bool quick = false;  // the clock was too short for the planned search
    uint64_t nodes = 0;
};

// The program's move for the side to move of stack entry `index` (legal flags set for it).
// Out of time (18 ticks or less in all) it resigns, as the program stops playing on its own
// board. Otherwise it plays as on the board, on a clock that keeps back what the search may
// overrun its budget by; a clock too short for that gets a shallow search that needs no clock.
EngineMove engineMove(const EngineMoveRequest& request);

}  // namespace kelpo::cli
