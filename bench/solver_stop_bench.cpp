// How long the deep endgame solver's threads take to stop: a stop raised by the main thread's
// clock at a fixed moment of a long exact solve, and the time from that moment until the
// solver returns. The "stop ms" counter is the longest of the runs; it should stay well under
// 100 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "board/notation.h"
#include "board/tables.h"
#include "search/endgame_solver.h"
#include "search/search_clock.h"
#include "search/search_context.h"

namespace kelpo {
namespace {

using Clock = std::chrono::steady_clock;

// Raises a stop at the first reading after its deadline and notes when it did.
class DeadlineClock final : public SearchClock {
  public:
    explicit DeadlineClock(Clock::time_point deadline) : SearchClock(&value), deadline_(deadline) {}
    void tick() override {
        if (value == STOP_NONE && Clock::now() >= deadline_) {
            raised = Clock::now();
            value = STOP_USER;
        }
    }
    int16_t budgetLeftPercent() override { return 100; }
    int16_t value = STOP_NONE;
    Clock::time_point raised{};

  private:
    Clock::time_point deadline_;
};

Position parsed(const char* text) {
    auto stack = std::make_unique<PositionStack>();
    int index;
    MoveList moves;
    std::string error;
    parsePosition(text, *stack, index, moves, error);
    return (*stack)[index];
}

void BM_SolverStop(benchmark::State& state) {
    static bool tables = false;
    if (!tables) buildAllTables("/nonexistent");
    tables = true;
    // 26 empty squares: several seconds of work on any number of threads.
    const Position p = parsed("--OX-O----XXOO--OOOOOXX-OOOOOX--OOOXOXX-OOOOXX-----OOX----X-O--- X");
    EndgameSolver solver(int(state.range(0)), 20);
    NullAnalysisView view;
    double longest = 0;
    int stopped = 0;
    for (auto _ : state) {
        solver.clearTable();
        DeadlineClock clock(Clock::now() + std::chrono::milliseconds(400));
        SearchContext ctx(clock, view);
        int16_t hint = -1, move = -1;
        solver.solveRoot(ctx, p, hint, move, -64, 64);
        const Clock::time_point back = Clock::now();
        if (clock.value == STOP_NONE) continue;
        ++stopped;
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(back - clock.raised).count());
    }
    state.counters["stop ms"] = longest;
    state.counters["stopped"] = stopped;
}
BENCHMARK(BM_SolverStop)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelpo
BENCHMARK_MAIN();
