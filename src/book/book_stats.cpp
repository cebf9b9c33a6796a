#include "book/book_stats.h"

namespace kelpo {

BookStats bookStats(BookStore& store, int cut) {
    BookStats stats;
    stats.records = store.recordCount();
    BookNode header;
    if (!readBookNode(store, 0, header)) {
        stats.damaged = stats.records != 0;
        return stats;
    }
    std::vector<uint8_t> seen(stats.records, 0);
    // Breadth first, one chain per level: a node met again through a shared chain is counted
    // where it was met first, and the visited marks bound the walk on a damaged file.
    std::vector<uint32_t> level{rootOf(header)}, next;
    for (int move = 1; !level.empty(); ++move) {
        next.clear();
        for (uint32_t i : level) {
            while (i != 0) {
                if (i >= stats.records) {
                    stats.damaged = true;
                    break;
                }
                if (seen[i]) break;
                seen[i] = 1;
                BookNode n;
                readBookNode(store, i, n);
                if (stats.nodesByMove.size() <= std::size_t(move)) {
                    stats.nodesByMove.resize(std::size_t(move) + 1, 0);
                    stats.playableByMove.resize(std::size_t(move) + 1, 0);
                }
                ++stats.nodes;
                ++stats.nodesByMove[std::size_t(move)];
                if (n.score >= cut) ++stats.playableByMove[std::size_t(move)];
                stats.depth = move;
                if (n.firstChild != 0) next.push_back(n.firstChild);
                i = n.nextSibling;
            }
        }
        level.swap(next);
    }
    return stats;
}

}  // namespace kelpo
