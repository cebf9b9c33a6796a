// Speed of the inner loops: the last-empties solver, the midgame search and the bench set.
// Nodes per second are reported as the "nodes" rate.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/notation.h"
#include "board/tables.h"
#include "search/analysis.h"
#include "search/bench_set.h"
#include "search/endgame_search.h"
#include "search/midgame_search.h"

namespace kelpo {
namespace {

Position parsed(const char* text) {
    // One stack serves all calls, and each call overwrites it. The result is returned by value, so
    // an earlier one stays valid.
    static auto stack = std::make_unique<PositionStack>();
    int index;
    MoveList moves;
    std::string error;
    parsePosition(text, *stack, index, moves, error);
    return (*stack)[index];
}

// Each benchmark calls this before its loop. The flag lets the tables be built once per process,
// however many benchmarks run.
void setUp() {
    static bool done = false;
    if (done) return;
    buildAllTables("/nonexistent");
    loadBenchEdgeValues();
    done = true;
}

void BM_SolveLastEmpties(benchmark::State& state) {
    setUp();
    // Seven empty squares, a full-width solve.
    const Position p = parsed("OOOOOOOOXOOXXX--XXOOXOO-XOXOOO-XXOOOOXXXXOOXOOXXXOOOOOXXXXXXX--- O");
    NullSearchClock clock;
    NullAnalysisView view;
    SearchContext ctx(clock, view);
    // The window from -64 to 64 spans every possible disc difference, so no score falls outside it
    // and cuts the solve short.
    for (auto _ : state) benchmark::DoNotOptimize(solveLastEmpties(ctx, p, nullptr, -64, 64));
    // The context lives across all iterations and its count is read after the last. kIsRate
    // divides it by the elapsed time.
    state.counters["nodes"] = benchmark::Counter(double(ctx.nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveLastEmpties);

void BM_MidgameDepth(benchmark::State& state) {
    setUp();
    auto stack = std::make_unique<PositionStack>();
    const Position p = parsed("------------------XX-------XXOO---OXOO----X-OXX----O------------ O");
    NullSearchClock clock;
    NullAnalysisView view;
    SearchContext ctx(clock, view);
    ctx.setRoom(*stack);
    for (auto _ : state) {
        (*stack)[0] = p;
        // Both are set back for each iteration, so that the move found by one search is not handed
        // to the next as its hint.
        int16_t hint = -1, best = -1;
        benchmark::DoNotOptimize(searchMidgameRoot(ctx, (*stack)[0], &(*stack)[1], hint, best,
                                                   29999, int(state.range(0))));
    }
    state.counters["nodes"] = benchmark::Counter(double(ctx.nodes), benchmark::Counter::kIsRate);
}
// The arguments arrive as state.range(0), the depth given to the search, and are reported as two
// separate results.
BENCHMARK(BM_MidgameDepth)->Arg(4)->Arg(6);

void BM_BenchSet(benchmark::State& state) {
    setUp();
    auto stack = std::make_unique<PositionStack>();
    NullSearchClock clock;
    NullAnalysisView view;
    SearchContext ctx(clock, view);
    // One iteration is the whole set, so the time shown is for all cases together, the parsing of
    // their boards included.
    for (auto _ : state)
        for (const BenchCase& c : benchCases()) {
            (*stack)[0] = parsed(c.board);
            analysePosition(ctx, *stack, c.mode, c.depth);
        }
    state.counters["nodes"] = benchmark::Counter(double(ctx.nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BenchSet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelpo
BENCHMARK_MAIN();
