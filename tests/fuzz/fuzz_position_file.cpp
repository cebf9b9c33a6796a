// The loader on any text: GGF, a transcript or board line, or else a game file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/position_file.h"

using namespace kelpo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = buildAllTables("/nonexistent") == 1;
    if (!tables) std::abort();
    static auto game = std::make_unique<GameState>();
    GameControl control;
    readGameText(std::span(data, size), *game, control);
    for (int16_t m : game->moveList)
        if (m < -1 || m > 63) std::abort();
    if (control.notesText.back() != 0 || control.blackName.back() != 0) std::abort();
    int last = -1;
    replayMoves(game->stack, game->moveList, 0, last);
    return 0;
}
