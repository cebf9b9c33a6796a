/*
 * Starts a game over in place: entry 0 is completed before it is copied upward, and parked games
 * stay.
 */
#include "control/game_control.h"

#include "board/position_helpers.h"

namespace kelpo {

void newGame(GameState& game) {
    resetGameState(game.stack, game.moveList);
    rebuildPosition(game.stack[0]);
    for (int i = 1; i < STACK_SIZE; ++i) game.stack[i] = game.stack[0];
    game.currentIndex = 0;
}

}  // namespace kelpo
