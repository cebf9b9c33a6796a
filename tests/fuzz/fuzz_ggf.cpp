// The GGF reader on any text; every game it accepts is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ggf_game.h"
#include "board/tables.h"

using namespace kelpo;

// Reads the input as a list of games and sends each through a write, a second read and a second
// write. A failed read does not end the run: its error must fit on one line, and games already in
// the list are still checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = buildAllTables("/nonexistent") == 1;
    if (!tables) std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<GgfGame> games;
    std::string error;
    if (!readGgfGames(text, games, error) && error.find('\n') != std::string::npos) std::abort();
    for (const GgfGame& g : games) {
        if (g.moves.size() > 60) std::abort();
        const std::string written = formatGgfGame(g);
        GgfGame again;
        if (!readGgfGame(written, again, error)) std::abort();
        // Moves are compared directly as well as through the text.
        if (formatGgfGame(again) != written || again.moves != g.moves) std::abort();
    }
    return 0;
}
