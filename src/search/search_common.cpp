/*
 * Counts a position's flagged entries and weighs the records they need against the bytes left.
 */
#include "search/search_common.h"

namespace kelpo::detail {

bool roomForChildren(SearchContext& ctx, const Position& position, const Position* scratch) {
    const intptr_t left = roomBytes(ctx, scratch);
    int m = 0;
    const int n = position.emptyCount < 60 ? position.emptyCount : 60;
    for (int i = 0; i < n; ++i)
        if (position.empties[i] & LEGAL_FLAG) ++m;
    // Compared signed, so room already overrun is refused even for no children.
    if (left >= intptr_t(m * sizeof(Position))) return true;
    ctx.clock.stopForLackOfRoom();
    return false;
}

}  // namespace kelpo::detail
