// A deliberately plain reading of the searches and the analysis driver, over Position records
// and the per-square routines, with its own node count. Slow; the engine must agree with it.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"

namespace kelpo::ref {

struct Ref {
    uint64_t nodes = 0;
    std::array<int16_t, 36> replyHints{};

    int midgameRoot(Position& p, Position* scratch, int16_t& hint, int16_t& bestMove, int cutoff,
                    int depth);
    int midgame(Position& p, Position* scratch, int alpha, int beta, int depth);
    int endgameRoot(Position& p, Position* scratch, int16_t& hint, int16_t& bestMove, int alpha,
                    int beta);
    int endgame(Position& p, Position* scratch, int alpha, int beta);
    int solve(const Position& p, int alpha, int beta);
    // Silent analysis, no clock.
    void analyse(Position* p, int mode, int depth, int16_t& bestMove, int16_t& value,
                 int16_t& reply);
};

// Plain full-width negamax to the end of the game in list order, no pruning.
int negamaxMargin(const Position& p);

}  // namespace kelpo::ref
