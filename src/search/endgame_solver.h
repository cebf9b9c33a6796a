// The deep endgame solver: exact disc margins on bare bitboards with a transposition table, on
// every core. It answers the endgame root searches of the analysis from SOLVER_FROM_EMPTIES to
// SOLVER_MOST_EMPTIES with the values the plain endgame search gives (outside, that search is
// used as it stands).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/bitboard.h"
#include "board/position.h"
#include "search/search_context.h"

namespace kelpo {

// A root search with at least this many empty squares (the position after the analysed move)
// goes to the solver. Measured on 40 tournament positions each, exact analyses, one thread, a
// loaded machine: root searches at 12 empties 2.1 M nodes 0.04 s against 2.6 M 0.05-0.08 s for
// the plain search, at 14 empties 9.4 M 0.21 s against 14.5 M 0.27 s, at 16 empties 56 M 1.7 s
// against 129 M 2.4 s. Below 12 the trees are too small to tell.
constexpr int SOLVER_FROM_EMPTIES = 12;

// And at most this many. With the children ordered by the evaluation and short midgame searches
// from 16 empty squares (and at the root), CPU seconds against the plain search in the same run,
// one thread: FFO #45-#48 exact (23-24 empty squares after the move) 77 s against 102 s;
// win/loss/draw #50-#52 (25-26 after the move) 29 s against 85 s, #53 (27) 170 s against 163 s.
// On 15 threads (a loaded machine) the win/loss/draw analysis of database game 0, whose searches
// have 26 to 33 empty squares after the move, takes 50 s against 115 s for the plain search (the
// same rows) and 128 s with the solver up to 26 only. With fastest first alone the solver was far
// slower from 22 on (a tournament position at 30 empty squares: more than 12 s against 1.2 s).
constexpr int SOLVER_MOST_EMPTIES = 33;

// 2^22 entries of 32 bytes: 128 MiB, allocated once when the solver is made.
constexpr int SOLVER_TABLE_BITS = 22;

// Nodes with at least this many empty squares share their younger children between the threads
// (smaller trees are searched by one thread alone). FFO #45 and #49 exact on 8 threads (a loaded
// machine, so CPU seconds and nodes are the steadier figures): from 12, 27 K-42 K split points
// per position, 7.8 s and 12.9 s; from 14, 9 K-14 K, 8.0 s and 11.6 s; from 16, 3 K-5 K, 6.3 s
// and 10.5 s; from 18, 0.9 K-1.8 K, 6.5 s and 9.7 s; from 20, 8.2 s and 9.9 s with the helpers
// idle three times as long. Nodes and CPU time (27-31 s, 45-48 s) hardly change from 12 to 20.
constexpr int SOLVER_SPLIT_FROM = 16;

class EndgameSolver {
  public:
    // threads 0: one per core the machine offers.
    explicit EndgameSolver(int threads = 0, int tableBits = SOLVER_TABLE_BITS);
    ~EndgameSolver();
    EndgameSolver(const EndgameSolver&) = delete;
    EndgameSolver& operator=(const EndgameSolver&) = delete;

    int threads() const { return threads_; }
    size_t tableBytes() const;
    // Headless runs: the clock is read only between the root's children, so that the number of
    // readings does not depend on how the threads ran.
    void setClockBetweenChildrenOnly(bool on) { clockBetweenChildren_ = on; }
    // The fewest empty squares of a root search the solver takes (tests take it lower).
    int fromEmpties() const { return fromEmpties_; }
    void setFromEmpties(int n) { fromEmpties_ = n; }
    int mostEmpties() const { return mostEmpties_; }
    void setMostEmpties(int n) { mostEmpties_ = n; }
    // Tests take it lower, for many split points in small trees.
    void setSplitFrom(int n) { splitFrom_ = n; }
    // Forgets every stored bound (they stay true, but a test may want a cold start).
    void clearTable();

    // As searchEndgameRoot for a position whose side to move has a move: the result is exactly
    // alpha when the margin is at most alpha, the margin inside the window and exactly beta when
    // it is at least beta. bestMove: the side to move's best square where the margin is inside
    // the window (the first that reaches it in the solver's order), hint: its index among the
    // position's legal entries. With a stop request the result is no result.
    int16_t solveRoot(SearchContext& ctx, const Position& position, int16_t& hint,
                      int16_t& bestMove, int alpha, int beta);

    // What the analysis asks next: the positions of its coming root searches, in the order it
    // makes them, each to be shown at least `beta` (the result that passes over its move). Idle
    // threads (a few, and not in headless runs) test them ahead, in solveRoot's order of their
    // children on a null window, and leave the bounds they prove in the table; only the node
    // counts of the searches change. Positions solveRoot would not take are left out. A later
    // list replaces this one and stops the tests of positions not on it; an empty list stops
    // them all and returns when no thread is at them. The tests' nodes are counted into the
    // next root search's.
    void lookAhead(const Position* const* roots, int count, int beta);

    // The margin of own to move against opp, alpha-beta on the bare boards: at most alpha, at
    // least beta or exact as usual (fail-soft). For the tests and the benchmark.
    int solveBoards(SearchContext& ctx, Bits own, Bits opp, int alpha, int beta);

    struct Entry;
    struct Bucket;
    struct Worker;
    struct SplitPoint;

  private:
    Worker& startMain(SearchContext& ctx);
    int searchShared(SearchContext& ctx, Bits own, Bits opp, int alpha, int beta);
    void helperLoop(int id);
    // Under mutex_: the workers' nodes since the last call, the look-ahead's included.
    uint64_t takeNodes();

    int threads_;
    bool clockBetweenChildren_ = false;
    int fromEmpties_ = SOLVER_FROM_EMPTIES;
    int mostEmpties_ = SOLVER_MOST_EMPTIES;
    int splitFrom_ = SOLVER_SPLIT_FROM;
    struct FreeTable {
        void operator()(Bucket* table) const;
    };
    std::unique_ptr<Bucket[], FreeTable> table_;
    uint64_t mask_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> helpers_;
    // Guards who works where: the workers' idle flags and assignments, the helpers of every
    // split point, and quit_.
    std::mutex mutex_;
    // Workers waiting for work, read without the lock as a hint before a split.
    std::atomic<int> idle_{0};
    bool quit_ = false;
    // Under mutex_: the look-ahead's positions (own, opp), the next one to take, the bound they
    // are tested against, the workers at them and the nodes of the tests done.
    std::array<Bits, 64> ahead_{};
    int aheadCount_ = 0, aheadNext_ = 0, aheadBeta_ = 0, speculators_ = 0;
    uint64_t aheadNodes_ = 0;
    std::condition_variable aheadDone_;
    // One root search at a time.
    std::mutex rootMutex_;
    // The search is over (a stop request): every worker returns.
    std::atomic<bool> jobOver_{false};
};

// The root search the analysis makes for one of its children: the solver's when the context has
// one and the position is deep enough, the plain endgame search's otherwise.
int16_t searchEndgameRootWith(SearchContext& ctx, Position& position, Position* scratch,
                              int16_t& hint, int16_t& bestMove, int alpha, int beta);

// The program's one solver, made on first use with `threads` threads (0: one per core); later
// calls return it as it was made.
constexpr int MOST_SOLVER_THREADS = 256;
EndgameSolver& programSolver(int threads = 0);

}  // namespace kelpo
