// Search to the end of the game: exact disc margins within a window.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/position.h"
#include "search/search_context.h"

namespace kelpo {

constexpr int NODE_DONE = 29999;
constexpr int ORDERING_SEARCH_EMPTIES = 18;  // from here on children are ordered by a search too
constexpr int SOLVER_HANDOVER_EMPTIES = 8;   // such a node solves its children on bare boards
constexpr int ENDGAME_TICK_EMPTIES = 15;

// hint and bestMove as for searchMidgameRoot; result at least alpha, at or above beta a cutoff.
int16_t searchEndgameRoot(SearchContext& ctx, Position& position, Position* scratch, int16_t& hint,
                          int16_t& bestMove, int alpha, int beta);

int16_t searchEndgame(SearchContext& ctx, Position& position, Position* scratch, int alpha,
                      int beta);

// A position with exactly seven empty squares, flags and mobility for its side to move. The
// scratch records are not needed: the solver keeps its boards on the machine stack.
int16_t solveLastEmpties(SearchContext& ctx, const Position& position, Position* scratch, int alpha,
                         int beta);
// The same with the seven squares given in list order, one byte each from the lowest: the
// record's own list need not be filled in.
int16_t solveLastEmpties(SearchContext& ctx, const Position& position, uint64_t list, int alpha,
                         int beta);

// The same on bare boards, own to move, the last `count` (0 to 7) squares listed as above; the
// squares the solver plays are added to nodes.
int solveLastEmptiesOnBoards(Bits own, Bits opp, uint64_t list, int count, int alpha, int beta,
                             uint64_t& nodes);

}  // namespace kelpo
