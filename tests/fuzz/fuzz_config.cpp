// The configuration reader on any bytes: whatever it reads, the game it leaves indexes safely.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/configuration.h"

using namespace kelpo;

// Decodes the input over a reset game, aborts if a field it checks is out of range, then replays
// and re-encodes what was read. The tables and the game object live as long as the process, so
// newGame has to run before each decode, while control and clocks start fresh every time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = buildAllTables("/nonexistent") == 1;
    if (!tables) std::abort();
    static auto game = std::make_unique<GameState>();
    newGame(*game);
    GameControl control;
    ClockTimes clocks;
    decodeConfiguration(std::span(data, size), control, *game, clocks);

    if (game->currentIndex < 0 || game->currentIndex > 60) std::abort();
    for (int k = 0; k <= 60; ++k) {
        const Position& p = game->stack[k];
        if (p.sideToMove != BLACK && p.sideToMove != WHITE) std::abort();
        // A count above 60 is cut, not rejected, so at most 60 entries are read; zero or less
        // reads none.
        const int n = p.emptyCount < 60 ? p.emptyCount : 60;
        for (int i = 0; i < n; ++i)
            if ((p.empties[i] & SQUARE_MASK) > 63) std::abort();
    }
    // Here -1 is accepted beside the squares 0 to 63.
    for (int16_t m : game->moveList)
        if (m < -1 || m > 63) std::abort();
    if (control.cursor.row < 0 || control.cursor.row > 7) std::abort();
    if (control.outputType < 40 || control.outputType > 48) std::abort();
    // The game it leaves can be replayed and written again.
    int last = -1;
    replayMoves(game->stack, game->moveList, game->currentIndex, last);
    const auto image = encodeConfiguration(control, *game, clocks);
    if (image.size() != CONFIG_SIZE) std::abort();
    return 0;
}
