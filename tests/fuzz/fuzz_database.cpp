// The database browser on any file: the first bytes choose the filters and the commands, the
// rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/game_database.h"
#include "board/position.h"

using namespace kelpo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t flags = data[0];
    std::vector<uint8_t> file(data + 4, data + size);
    // Short inputs get the tables' room so that the game records are reached.
    if (file.size() > 4 && file.size() < std::size_t(DB_GAME_OFFSET)) {
        std::vector<uint8_t> grown(DB_GAME_OFFSET, 0);
        std::memcpy(grown.data(), file.data(), 4);
        grown.insert(grown.end(), file.begin() + 4, file.end());
        file.swap(grown);
    }
    GameDatabase db;
    db.open(std::move(file));
    Position start{};
    MoveList moves{};
    moves.fill(-1);
    moves[0] = 37;
    moves[1] = 43;
    char black[20] = "Rossi", white[20] = "", notes[32] = "";
    BrowseTarget target{&start, moves, flags & 7, black, white, notes};
    DatabaseView view;
    const DatabaseFilters filters{(flags & 8) != 0, (flags & 16) != 0, (flags & 32) != 0};
    using enum BrowseCommand;
    const BrowseCommand commands[] = {FromFirst, Next,        NextPage,      Previous,
                                      Last,      FromCurrent, pickListed(1), pickListed(16)};
    for (int i = 1; i < 4; ++i) {
        db.browse(commands[data[i] & 7], filters, target, view);
        for (int g : db.shownGames())
            if (g < 0 || g >= db.image().gameCount()) std::abort();
        for (int k = 0; k < 60; ++k)
            if (moves[k] < -1 || moves[k] > 63) std::abort();
        if (black[19] != 0 || white[19] != 0 || notes[31] != 0) std::abort();
    }
    return 0;
}
