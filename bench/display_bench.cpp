// The board refresh after one move: the five play displays brought up to date on the in-memory
// screen. The counter "repainted" is the number of squares drawn per refresh; with the cell
// cache it is the placed disc and the flipped ones, on each of the five boards.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/move.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "platform/headless_platform.h"
#include "screen/board_display.h"

namespace kelpo {
namespace {

// Random games, each played forward and taken back again, so that every position of the list
// is one move from the one before (the start position joins one game to the next).
std::vector<Position> oneMoveApart() {
    buildAllTables("/nonexistent");
    std::vector<Position> out;
    std::mt19937 rng(11);
    while (out.size() < 4096) {
        Position p{};
        setStartRows(p);
        p.sideToMove = BLACK;
        rebuildPosition(p);
        std::vector<Position> game = {p};
        while (p.mobility[p.sideToMove - 1] != 0) {
            std::vector<int> moves;
            for (int i = 0; i < p.emptyCount; ++i)
                if (p.empties[i] & LEGAL_FLAG) moves.push_back(i);
            Position next;
            makeMoveEvaluated(p, next, moves[rng() % moves.size()]);
            rebuildPosition(next);
            game.push_back(next);
            p = next;
        }
        out.insert(out.end(), game.begin(), game.end());
        out.insert(out.end(), game.rbegin() + 1, game.rend() - 1);
    }
    return out;
}

void PlayDisplaysAfterOneMove(benchmark::State& state) {
    static const auto positions = oneMoveApart();
    HeadlessVideo video;
    DevicePlatform machine{Devices{&video}};
    Screen s{machine};
    PlayDisplays displays{};
    BoardCursor cursor{};
    LegalMarks marks{};
    resetPlayDisplays(displays, cursor, marks);
    refreshPlayDisplays(s, positions.back(), displays);
    size_t i = 0;
    int64_t repainted = 0;
    for (auto _ : state)
        repainted += refreshPlayDisplays(s, positions[i++ % positions.size()], displays);
    state.counters["repainted"] = double(repainted) / double(state.iterations());
}
BENCHMARK(PlayDisplaysAfterOneMove);

// For comparison: every square of the five boards repainted.
void PlayDisplaysFullRepaint(benchmark::State& state) {
    static const auto positions = oneMoveApart();
    HeadlessVideo video;
    DevicePlatform machine{Devices{&video}};
    Screen s{machine};
    PlayDisplays displays{};
    BoardCursor cursor{};
    LegalMarks marks{};
    resetPlayDisplays(displays, cursor, marks);
    size_t i = 0;
    for (auto _ : state) {
        setDisplayCells(displays, STALE_CELL);
        benchmark::DoNotOptimize(
            refreshPlayDisplays(s, positions[i++ % positions.size()], displays));
    }
}
BENCHMARK(PlayDisplaysFullRepaint);

}  // namespace
}  // namespace kelpo

BENCHMARK_MAIN();
