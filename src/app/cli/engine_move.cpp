#include "app/cli/engine_move.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "board/position_helpers.h"
#include "control/program_move.h"
#include "devices/game_clocks.h"
#include "platform/ticks.h"
#include "search/analysis.h"

namespace kelpo::cli {

namespace {
// The program does not move with this much or less on its clock.
constexpr int32_t OUT_OF_TIME = 18;
// The clock charges time, and so sees a spent budget, once a second (19 ticks), so a search
// may run that long past its budget; a little more covers reading the command and answering.
constexpr int32_t STOP_LATENCY = 19;
constexpr int32_t ANSWER_RESERVE = 5;
// The shallowest level: a few milliseconds at any stage of a game.
constexpr int QUICK_DEPTH = 6;
}  // namespace

int32_t secondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return int32_t(std::min(std::floor(seconds * TICKS_PER_SECOND), double(INT32_MAX)));
}

void MatchClock::reset(const TimeSettings& settings) {
    settings_ = settings;
    main_ = settings.mainTicks;
    period_ = 0;
    stones_ = 0;
}

void MatchClock::setLeft(int32_t ticks, int stones) {
    if (stones > 0 && settings_.periodStones == 0) {
        // A manager in byo-yomi that never said so: its word is the settings.
        settings_.periodTicks = ticks;
        settings_.periodStones = stones;
    }
    if (stones > 0) {
        main_ = 0;
        period_ = ticks;
        stones_ = stones;
    } else {
        main_ = ticks;
        period_ = 0;
        stones_ = 0;
    }
}

int32_t MatchClock::total() const {
    if (stones_ > 0) return period_;
    const int64_t periods = settings_.periodStones > 0 ? settings_.periodTicks : 0;
    return int32_t(std::min<int64_t>(main_ + periods, INT32_MAX));
}

int32_t MatchClock::forThisMove() const {
    if (stones_ > 0) return period_ / stones_;
    const int64_t share =
        settings_.periodStones > 0 ? settings_.periodTicks / settings_.periodStones : 0;
    return int32_t(std::min<int64_t>(main_ + share, INT32_MAX));
}

void MatchClock::charge(int32_t ticks) {
    ticks = std::max(ticks, 0);
    if (stones_ == 0) {
        if (ticks < main_ || settings_.periodStones == 0) {
            main_ = std::max(main_ - ticks, 0);
            return;
        }
        // The main time ran out during this move, which is the first of a period.
        ticks -= main_;
        main_ = 0;
        period_ = settings_.periodTicks;
        stones_ = settings_.periodStones;
    }
    period_ = std::max(period_ - ticks, 0);
    if (--stones_ == 0 && period_ > 0) {
        period_ = settings_.periodTicks;
        stones_ = settings_.periodStones;
    }
    if (stones_ == 0) stones_ = 1;  // the period fell: nothing left for the next move
}

void EngineGame::reset() {
    resetGameState(*stack_, moves_);
    index_ = 0;
    refresh();
}

void EngineGame::reset(const Position& start) {
    (*stack_)[0] = start;
    rebuildPosition((*stack_)[0]);
    moves_.fill(-1);
    index_ = 0;
    refresh();
}

// What the main loop does on every pass: recount (which also reorders the empty-square list),
// then the flags of both colours, the side to move last. The evaluation of the next move reads
// the mover's mobility from them.
void EngineGame::refresh() {
    Position& p = current();
    recountPosition(p);
    markLegalMoves(p, opponent(p.sideToMove));
    markLegalMoves(p, p.sideToMove);
}

bool EngineGame::pass() {
    Position& p = current();
    if (canMove(p.sideToMove) || !canMove(opponent(p.sideToMove))) return false;
    p.sideToMove = uint8_t(opponent(p.sideToMove));
    refresh();
    return true;
}

bool EngineGame::play(Square s) {
    if (index_ >= MOVE_LIST_SIZE - 1) return false;
    if (!playSquare(current(), (*stack_)[index_ + 1], s)) return false;
    moves_[index_] = int16_t(s);
    ++index_;
    refresh();
    return true;
}

EngineMove engineMove(const EngineMoveRequest& request) {
    EngineMove result;
    Position& p = (*request.stack)[request.index];
    if (request.total <= OUT_OF_TIME) {
        result.kind = EngineMove::Kind::Resign;
        return result;
    }
    if (mobilityOf(p, p.sideToMove) == 0) return result;
    result.kind = EngineMove::Kind::Move;

    const int32_t clock = request.available - STOP_LATENCY - ANSWER_RESERVE;
    if (clock <= OUT_OF_TIME) {
        NullSearchClock untimed;
        NullAnalysisView silent;
        SearchContext ctx(untimed, request.view ? *request.view : silent);
        const AnalysisResult found =
            analysePosition(ctx, std::span<Position>(*request.stack).subspan(size_t(request.index)),
                            AnalysisMode::BestValue, QUICK_DEPTH);
        result.square = found.bestMove;
        result.quick = true;
        result.nodes = ctx.nodes;
        return result;
    }

    SteadyTicks ticks;
    GameClocks clocks{ClockDevices{&ticks, request.interrupt}};
    clocks.setClockLimit(p.sideToMove, clock);
    clocks.resetClocks();
    clocks.setRunningClock(p.sideToMove);
    ProgramMoveRequest move;
    move.stack = request.stack;
    move.moveList = request.moves;
    move.currentIndex = request.index;
    move.playingLevel = request.level;
    move.clocks = &clocks;
    move.view = request.view;
    move.bookPath = request.book;
    move.ticks = [&ticks] { return ticks.now(); };
    // A search stopped before it chose leaves a1; the board screen searches again on its next
    // pass, and so does this loop, on what is left of the clock.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ProgramMove choice = chooseProgramMove(move);
        result.nodes += choice.nodes;
        if (choice.kind == ProgramMoveKind::OutOfTime) break;
        result.interrupted = choice.stopRequest == STOP_USER;
        if (choice.kind == ProgramMoveKind::Pass) {
            result.kind = EngineMove::Kind::Pass;
            return result;
        }
        if (Position after; playSquare(p, after, choice.square)) {
            result.square = choice.square;
            result.fromBook = choice.fromBook;
            return result;
        }
        if (result.interrupted) break;
    }
    result.kind = EngineMove::Kind::Resign;
    return result;
}

}  // namespace kelpo::cli
