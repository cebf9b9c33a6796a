// Fixed-depth alpha-beta over Position records, ordered by the static evaluation.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/search_context.h"

namespace kelpo {

constexpr int MINUS_INFINITY = -32000;
constexpr int PLUS_INFINITY = 32000;
constexpr int ROOT_DONE = 9999;
constexpr int PASS_PENALTY = 10;
constexpr int GAME_OVER_SCALE = 128;

// Children go into scratch[0..m-1]; their children after them. hint: in, the child index to try
// first (-1 none); out, the best child's index. bestMove: the best square, -1 for a pass.
int16_t searchMidgameRoot(SearchContext& ctx, Position& position, Position* scratch, int16_t& hint,
                          int16_t& bestMove, int cutoff, int depth);

// Result at least alpha; at or above beta is a cutoff.
int16_t searchMidgame(SearchContext& ctx, Position& position, Position* scratch, int alpha,
                      int beta, int depth);

}  // namespace kelpo
