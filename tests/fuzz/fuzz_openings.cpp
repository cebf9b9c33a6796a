// The opening-names reader on arbitrary text, with a fixed game and the input's first bytes
// as a game of the database.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/opening_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelpo;
    const std::span<const uint8_t> text(data, size);
    // f5 d6 c3 d3 c4 f4 f6 f3 e6 e7
    const std::vector<int16_t> game = {37, 43, 18, 19, 26, 29, 45, 21, 44, 52};
    OpeningTree tree;
    std::string name;
    recogniseOpening(text, game, int(game.size()), tree, name);
    if (name.size() > 50) std::abort();
    if (tree[0].nextSibling > OPENING_TREE_SIZE) std::abort();

    MoveList moves;
    moves.fill(-2);
    loadOpeningMoves(text, name.empty() ? std::string("Tiger") : name, moves);
    if (!name.empty() && moves[0] == -2) std::abort();  // the line that named it loads

    const int target = addGamePath(game, int(game.size()), tree);
    const int n = int(size < 30 ? size : 30);
    matchesGamePath(text, n, tree, target);
    return 0;
}
