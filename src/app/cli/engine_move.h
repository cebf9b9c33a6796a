// The program as an engine of other programs (a match manager over GTP, a GUI over the NBoard
// protocol): the clock those keep for its side, and its move on that clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "board/position.h"
#include "platform/input.h"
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

// The game an engine protocol plays: a stack of positions from a start, the moves played, and
// what the main loop keeps on every pass (the recount and the legal flags of the side to move).
class EngineGame {
  public:
    EngineGame() { reset(); }
    // The standard start, or `start` (rebuilt as a set-up board is), black or white to move.
    void reset();
    void reset(const Position& start);

    Position& current() { return (*stack_)[index_]; }
    PositionStack& stack() { return *stack_; }
    const MoveList& moves() const { return moves_; }
    int index() const { return index_; }
    // The book knows only games from the standard start.
    bool fromStandardStart() const { return (*stack_)[0].emptyCount == 60; }

    bool canMove(int colour) { return mobilityOf(current(), colour) != 0; }
    bool gameOver() { return !canMove(BLACK) && !canMove(WHITE); }
    // The side to move hands the turn over: it must have no move while the other side has one.
    bool pass();
    // A legal move of the side to move; false changes nothing.
    bool play(Square s);

  private:
    void refresh();

    std::unique_ptr<PositionStack> stack_ = std::make_unique<PositionStack>();
    MoveList moves_{};
    int index_ = 0;
};

struct EngineMoveRequest {
    PositionStack* stack = nullptr;  // the game; the records after `index` are the search's
    const MoveList* moves = nullptr;
    int index = 0;
    int level = 0;  // 0: by the clock, 6..15: fixed depth
    std::filesystem::path book;
    int32_t available = 0;          // MatchClock::forThisMove
    int32_t total = 0;              // MatchClock::total
    AnalysisView* view = nullptr;   // none: silent
    Keyboard* interrupt = nullptr;  // Esc from it stops the search as on the board; none: never
};

struct EngineMove {
    enum class Kind { Move, Pass, Resign } kind = Kind::Pass;
    Square square = 0;
    bool fromBook = false;
    bool quick = false;  // the clock was too short for the planned search
    bool interrupted = false;
    uint64_t nodes = 0;
};

// The program's move for the side to move of stack entry `index` (legal flags set for it).
// Out of time (18 ticks or less in all) it resigns, as the program stops playing on its own
// board. Otherwise it plays as on the board, on a clock that keeps back what the search may
// overrun its budget by; a clock too short for that gets a shallow search that needs no clock.
EngineMove engineMove(const EngineMoveRequest& request);

}  // namespace kelpo::cli
