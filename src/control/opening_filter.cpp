#include "control/opening_filter.h"

namespace kelpo {

void BookOpeningFilter::prepare(std::span<const int16_t> boardMoves) {
    initOpeningTree(tree_);
    length_ = int(boardMoves.size());
    target_ = addGamePath(boardMoves, length_, tree_);
}

bool BookOpeningFilter::matches(std::span<const uint8_t> gameMoves) {
    if (target_ < 0) return false;  // the path did not fit the tree: nothing can match it
    return matchesGamePath(gameMoves, length_, tree_, target_) == 1;
}

}  // namespace kelpo
