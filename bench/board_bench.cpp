// Speeds of the board routines on positions from random games.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/legality.h"
#include "board/move.h"
#include "board/position_helpers.h"
#include "board/tables.h"

namespace kelpo {
namespace {

// Plays random games of at most 50 plies and stores each position before its move is made. The
// size is tested only between games, so the list can pass 4096: from 4095 a last game may bring it
// to 4145.
std::vector<Position> samplePositions() {
    buildAllTables(".");
    std::vector<Position> out;
    // The fixed seed gives the same random numbers on each run, so timings of two builds are taken
    // on the same choices.
    std::mt19937 rng(7);
    while (out.size() < 4096) {
        Position p{};
        setStartRows(p);
        p.sideToMove = BLACK;
        rebuildPosition(p);
        for (int ply = 0; ply < 50; ++ply) {
            // A side without a move ends the game here, even where a pass would be possible. This
            // also keeps the modulo below from dividing by an empty move list.
            if (p.mobility[p.sideToMove - 1] == 0) break;
            out.push_back(p);
            std::vector<int> moves;
            for (int i = 0; i < p.emptyCount; ++i)
                if (p.empties[i] & LEGAL_FLAG) moves.push_back(i);
            Position next;
            makeMoveEvaluated(p, next, moves[rng() % moves.size()]);
            p = next;
        }
    }
    return out;
}

// Built on the first call and then shared. The benchmarks call it before their timed loops, so
// playing the games is not measured.
const std::vector<Position>& positions() {
    static const std::vector<Position> all = samplePositions();
    return all;
}

void BM_TestLegal(benchmark::State& state) {
    const auto& ps = positions();
    int64_t n = 0;
    for (auto _ : state) {
        for (const Position& p : ps)
            for (int i = 0; i < p.emptyCount; ++i) {
                // Legal and illegal squares are both tested. The mask takes off the legal flag,
                // which would otherwise spoil the table index.
                benchmark::DoNotOptimize(testLegal[p.empties[i] & SQUARE_MASK](p, p.sideToMove));
                ++n;
            }
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_TestLegal);

void BM_FlipDiscs(benchmark::State& state) {
    const auto& ps = positions();
    int64_t n = 0;
    for (auto _ : state) {
        for (const Position& p : ps)
            for (int i = 0; i < p.emptyCount; ++i) {
                if (!(p.empties[i] & LEGAL_FLAG)) continue;
                uint8_t rows[16];
                // A fresh copy for each call, so that discs turned by one call do not reach the
                // sample or the next call. The copy is part of the measured time.
                __builtin_memcpy(rows, p.rows, 16);
                benchmark::DoNotOptimize(flipDiscs[p.empties[i] & SQUARE_MASK](rows, p.sideToMove));
                ++n;
            }
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_FlipDiscs);

void BM_MakeMoveEvaluated(benchmark::State& state) {
    const auto& ps = positions();
    int64_t n = 0;
    Position child;
    for (auto _ : state) {
        for (const Position& p : ps)
            for (int i = 0; i < p.emptyCount; ++i) {
                if (!(p.empties[i] & LEGAL_FLAG)) continue;
                makeMoveEvaluated(p, child, i);
                benchmark::DoNotOptimize(child.value);
                ++n;
            }
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_MakeMoveEvaluated);

}  // namespace
}  // namespace kelpo

BENCHMARK_MAIN();
