// The book reader on arbitrary bytes: the first byte gives a path length, the next bytes the
// path's squares, the rest is the book file. Every operation must stay inside the records,
// and compaction must settle after two rounds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/notation.h"
#include "board/tables.h"
#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_lookup.h"

namespace {

using namespace kelpo;

struct Game {
    PositionStack stack;
    int count = 0;
    MoveList moves{};
};

const Game& tiger() {
    static const std::unique_ptr<Game> game = [] {
        auto g = std::make_unique<Game>();
        buildAllTables("/nonexistent");
        std::string error;
        parsePosition("f5d6c3d3c4f4", g->stack, g->count, g->moves, error);
        return g;
    }();
    return *game;
}

struct Cancel final : ValueDialog {
    bool open() override { return true; }
    void show(int) override {}
    ValueStep nextStep() override { return ValueStep::Cancel; }
    void close() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t pathLength = std::min<std::size_t>(data[0] % 8, size - 1);
    std::vector<int16_t> path;
    for (std::size_t i = 0; i < pathLength; ++i) path.push_back(int16_t(data[1 + i] % 64));
    const std::span<const uint8_t> file(data + 1 + pathLength, size - 1 - pathLength);
    const int n = int(path.size());

    MemoryBookStore store(file);
    for (const BookAnswer& a : bookAnswers(store, path, n))
        if (a.square < 0 || a.square > 63 || a.index >= store.recordCount()) std::abort();
    const Game& g = tiger();
    const Square s = lookupBookMove(store, g.stack, g.moves, g.count, WHITE, nullptr, -128, true,
                                    [] { return int32_t(12345); });
    if (s < -1 || s > 63) std::abort();

    // The first copy has the seed's shape whatever the old book was; from then on a copy keeps
    // every record, and the second renumbers in the copy's own order for good.
    MemoryBookStore old(file), once;
    if (compactBook(old, once) == CompactionResult::Done) {
        MemoryBookStore twice, thrice;
        if (compactBook(once, twice) != CompactionResult::Done) std::abort();
        if (twice.recordCount() != once.recordCount()) std::abort();
        if (compactBook(twice, thrice) != CompactionResult::Done) std::abort();
        if (thrice.bytes() != twice.bytes()) std::abort();
    }

    deleteBookBranch(store, path, n, path.empty() ? 19 : path.back());
    Cancel cancel;
    const uint32_t before = store.recordCount();
    if (addBookMove(store, path, n, 37, cancel) && store.recordCount() > before + n + 1)
        std::abort();
    return 0;
}
