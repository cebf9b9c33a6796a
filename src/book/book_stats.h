// Figures of a book for its owner: how many nodes the walk can reach and how deep.
#pragma once

#include <cstdint>
#include <vector>

#include "book/book_file.h"

namespace kelpo {

struct BookStats {
    uint32_t records = 0;  // records in the file, the header included
    uint32_t nodes = 0;    // nodes reachable from the root
    int depth = 0;         // the longest move path the book holds
    // By move number (index 1 is the first move): reachable nodes, and those at or above the
    // cut value given.
    std::vector<uint32_t> nodesByMove, playableByMove;
    bool damaged = false;  // a link beyond the records was met (and not followed)
};

// Every reachable node counted once, at the move number where the walk first meets it.
BookStats bookStats(BookStore& store, int cut);

}  // namespace kelpo
