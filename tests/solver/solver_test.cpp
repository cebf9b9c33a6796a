// The deep endgame solver against the plain endgame search: margins, root windows and whole
// analyses on positions from random play and from tournament games, with passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "board/bitboard.h"
#include "board/notation.h"
#include "board/pattern_eval.h"
#include "search/analysis.h"
#include "search/endgame_search.h"
#include "search/endgame_solver.h"
#include "search/search_fixture.h"

namespace kelpo {
namespace {

using test::Rng;

Bits ownOf(const Position& p) {
    return colourBits(p.rows, p.sideToMove);
}
Bits oppOf(const Position& p) {
    return colourBits(p.rows, opponent(p.sideToMove));
}

// Positions of the 2019 tournament games with `empties` empty squares, the side to move able
// to move (none when the data is not there).
std::vector<Position> tournamentPositions(int empties, int most) {
    std::vector<Position> out;
    std::ifstream in(std::string(KELPO_SHARED_DIR) + "/data/wthor/WTH_2019.wtb", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    for (size_t g = 16; g + 68 <= bytes.size() && int(out.size()) < most; g += 68 * 7) {
        auto stack = std::make_unique<PositionStack>();
        MoveList moves;
        resetGameState(*stack, moves);
        Position p = (*stack)[0];
        rebuildPosition(p);
        for (int i = 0; i < 60 && p.emptyCount > empties; ++i) {
            const int v = bytes[g + 8 + size_t(i)];
            if (v < 11 || v > 88) break;
            const int side = p.sideToMove;
            if (mobilityOf(p, side) == 0) {
                if (markLegalMoves(p, opponent(side)) == 0) break;
                p.sideToMove = uint8_t(opponent(side));
            }
            Position next;
            if (playSquare(p, next, (v / 10 - 1) * 8 + v % 10 - 1) == 0) break;
            p = next;
        }
        if (p.emptyCount != empties) continue;
        if (mobilityOf(p, p.sideToMove) == 0) {
            if (markLegalMoves(p, opponent(p.sideToMove)) == 0) continue;
            p.sideToMove = uint8_t(opponent(p.sideToMove));
        }
        out.push_back(p);
    }
    return out;
}

// Every test twice: the solver ordering its deep nodes with the shipped pattern weights, and
// without them as it does when the file is missing.
class Solver : public ::testing::TestWithParam<bool> {
  protected:
    static void SetUpTestSuite() {
        test::loadRandomEdgeValues(5);
        solver = new EndgameSolver(4, 18);
    }
    void SetUp() override {
        if (GetParam())
            ASSERT_EQ(loadPatternWeights(std::string(KELPO_SOURCE_DIR) + "/data/patterns"), 1);
        else
            releasePatternWeights();
    }
    static void TearDownTestSuite() {
        delete solver;
        solver = nullptr;
    }
    static EndgameSolver* solver;
    std::unique_ptr<PositionStack> stack = std::make_unique<PositionStack>();
    NullSearchClock clock;
    NullAnalysisView view;

    int exactMargin(const Position& p) { return margin(*solver, p, -64, 64); }
    int margin(EndgameSolver& s, const Position& p, int lo, int hi) {
        SearchContext ctx(clock, view);
        return s.solveBoards(ctx, ownOf(p), oppOf(p), lo, hi);
    }
    // Eight threads, with split points in the smallest trees that have them.
    static std::unique_ptr<EndgameSolver> manySplits(int tableBits) {
        auto s = std::make_unique<EndgameSolver>(8, tableBits);
        s->setSplitFrom(9);
        return s;
    }
    // Mixed sources: tournament positions where there are some, random play elsewhere.
    std::vector<Position> positions(Rng& rng, int count, int lo, int hi) {
        std::vector<Position> out;
        for (int e = lo; e <= hi; ++e) {
            std::vector<Position> games = tournamentPositions(e, count / (hi - lo + 1) / 2 + 1);
            out.insert(out.end(), games.begin(), games.end());
        }
        while (int(out.size()) < count) {
            Position p;
            if (test::randomPosition(rng, lo + rng.below(hi - lo + 1), p)) out.push_back(p);
        }
        return out;
    }
};
EndgameSolver* Solver::solver = nullptr;

TEST_P(Solver, MarginsAndRootWindowsMatchThePlainSearch) {
    Rng rng(3);
    solver->setFromEmpties(9);
    for (const Position& start : positions(rng, 60, 9, 16)) {
        Position p = start;
        (*stack)[0] = p;
        SearchContext plain(clock, view);
        plain.setRoom(*stack);
        const int truth = searchEndgame(plain, (*stack)[0], stack->data() + 1, -9999, 9999);
        ASSERT_EQ(exactMargin(p), truth) << boardString(p);
        // The root's contract: exactly alpha below the window, the margin inside, exactly beta
        // above it; the move named reaches the margin inside the window.
        const int lo = truth - 3 + rng.below(7), hi = lo + 1 + rng.below(4);
        int16_t hint = -1, move = -2;
        SearchContext ctx(clock, view);
        const int r = solver->solveRoot(ctx, p, hint, move, lo, hi);
        ASSERT_EQ(r, std::clamp(truth, lo, hi)) << boardString(p) << " " << lo << " " << hi;
        ASSERT_GE(hint, 0);
        if (truth > lo && truth < hi) {
            Position after;
            ASSERT_NE(playSquare(p, after, move), 0);
            const int m = exactMargin(after);
            EXPECT_EQ(after.sideToMove == p.sideToMove ? m : -m, truth)
                << boardString(p) << " move " << move;
        }
    }
}

// Root windows anywhere in -64..64 and beyond, on positions whose replies lie far apart, so that
// later root children beat the first by many discs and their margins are searched again: the
// contract holds against the plain search, and the move named has the margin.
TEST_P(Solver, WideRootWindowsMatchThePlainSearch) {
    Rng rng(31);
    int spread = 0;
    for (const Position& p : positions(rng, 24, 12, 15)) {
        SearchContext plain(clock, view);
        plain.setRoom(*stack);
        const auto plainMarginOf = [&](const Position& q) {
            (*stack)[0] = q;
            return searchEndgame(plain, (*stack)[0], stack->data() + 1, -9999, 9999);
        };
        const int truth = plainMarginOf(p);
        int worst = truth;
        for (Bits m = legalMoves(ownOf(p), oppOf(p)); m; m &= m - 1) {
            Position child;
            ASSERT_NE(playSquare(p, child, std::countr_zero(m)), 0);
            const int c = plainMarginOf(child);
            worst = std::min(worst, child.sideToMove == p.sideToMove ? c : -c);
        }
        if (truth - worst > 8) ++spread;
        const int lo = rng.below(129) - 65;
        const std::pair<int, int> windows[] = {{-29999, 29999},
                                               {-64, 64},
                                               {-29999, truth + 1 + rng.below(20)},
                                               {truth - 1 - rng.below(20), 64},
                                               {lo, lo + 1 + rng.below(int(66 - lo))},
                                               {truth - 30, truth - 10},
                                               {truth + 2, truth + 20}};
        for (const auto& [a, b] : windows) {
            int16_t hint = -1, move = -2;
            SearchContext ctx(clock, view);
            solver->clearTable();
            const int r = solver->solveRoot(ctx, p, hint, move, a, b);
            ASSERT_EQ(r, std::clamp(truth, a, b)) << boardString(p) << " " << a << " " << b;
            ASSERT_GE(hint, 0);
            if (truth <= a || truth >= b) continue;
            Position after;
            ASSERT_NE(playSquare(p, after, move), 0);
            const int m = plainMarginOf(after);
            ASSERT_EQ(after.sideToMove == p.sideToMove ? m : -m, truth)
                << boardString(p) << " move " << move;
        }
    }
    EXPECT_GT(spread, 12);
}

// The margin of own to move by plain negamax over every move, passes included.
int plainMargin(Bits own, Bits opp, bool passed = false) {
    const Bits moves = legalMovesPlain(own, opp);
    if (!moves) {
        if (passed) return std::popcount(own) - std::popcount(opp);
        return -plainMargin(opp, own, true);
    }
    int best = -65;
    for (Bits m = moves; m; m &= m - 1) {
        const int s = std::countr_zero(m);
        const Bits f = flipsFor(s, own, opp);
        best = std::max(best, -plainMargin(opp & ~f, own | f | squareBit(s)));
    }
    return best;
}

// The unrolled solver of the last squares, for every count it takes, on both sides to move
// (so with passes, and with games already over), its squares in any order, windows anywhere
// in -64..64: fail-soft against the plain margin.
TEST_P(Solver, LastSquaresMatchPlainNegamax) {
    Rng rng(21);
    int passes = 0;
    for (int empties = 0; empties <= 7; ++empties)
        for (int trial = 0; trial < 300; ++trial) {
            Position p;
            if (!test::randomPosition(rng, std::max(empties, 1), p)) continue;
            Bits own = ownOf(p), opp = oppOf(p);
            if (empties == 0) {
                // A full board: fill the last square for the side to move.
                const int s = std::countr_zero(~(own | opp));
                const Bits f = flipsFor(s, own, opp);
                own |= f | squareBit(s);
                opp &= ~f;
            }
            if (trial & 1) std::swap(own, opp);
            if (legalMovesPlain(own, opp) == 0) ++passes;
            uint8_t squares[8];
            int k = 0;
            for (Bits e = ~(own | opp); e; e &= e - 1) squares[k++] = uint8_t(std::countr_zero(e));
            ASSERT_EQ(k, empties);
            for (int i = k - 1; i > 0; --i) std::swap(squares[i], squares[rng.below(i + 1)]);
            uint64_t list = 0;
            for (int i = 0; i < k; ++i) list |= uint64_t(squares[i]) << (8 * i);
            const int truth = plainMargin(own, opp);
            const int lo = rng.below(128) - 64, hi = lo + 1 + rng.below(64 - lo);
            uint64_t nodes = 0;
            const int v = solveLastEmptiesOnBoards(own, opp, list, k, lo, hi, nodes);
            const std::string where = std::to_string(own) + " " + std::to_string(opp) + " " +
                                      std::to_string(lo) + " " + std::to_string(hi);
            if (truth <= lo) {
                ASSERT_LE(v, lo) << where;
                ASSERT_GE(v, truth) << where;
            } else if (truth >= hi) {
                ASSERT_GE(v, hi) << where;
                ASSERT_LE(v, truth) << where;
            } else {
                ASSERT_EQ(v, truth) << where;
            }
        }
    EXPECT_GT(passes, 100);
}

struct Call {
    AnalysisMode mode;
    int valueIn;
};

AnalysisResult analyse(SearchContext& ctx, PositionStack& stack, const Position& p, const Call& c) {
    stack[0] = p;
    return analysePosition(ctx, stack, c.mode, 16, int16_t(c.valueIn));
}

// Whole analyses in every endgame mode, with the values the game analysis passes in (its first
// search, and a played move taken out of the list with that move's value): best move and value
// as the plain search gives them, the reply too unless another reply is as good.
TEST_P(Solver, AnalysesMatchThePlainSearch) {
    // bench/solver-differential runs this with many more positions.
    const char* scaled = std::getenv("KELPO_SOLVER_SCALE");
    const int scale = scaled ? std::max(1, std::atoi(scaled)) : 1;
    Rng rng(4 + uint64_t(scale));
    int checked = 0, repliesDiffer = 0;
    for (int round = 0; round < 2; ++round) {
        solver->setFromEmpties(round == 0 ? 9 : SOLVER_FROM_EMPTIES);
        const std::vector<Position> set =
            round == 0 ? positions(rng, 40 * scale, 12, 16) : positions(rng, 4 * scale, 16, 17);
        for (const Position& start : set) {
            Position p = start;
            // The game analysis's second search: the played move taken out, its value passed in.
            Position copy = p;
            int taken = -1;
            if (mobilityOf(p, p.sideToMove) > 1) {
                int pick = rng.below(mobilityOf(p, p.sideToMove));
                for (int i = 0; i < p.emptyCount; ++i)
                    if ((copy.empties[i] & LEGAL_FLAG) && pick-- == 0) {
                        taken = copy.empties[i] & SQUARE_MASK;
                        copy.empties[i] = uint8_t(taken);
                        --mobilityOf(copy, copy.sideToMove);
                        break;
                    }
            }
            int takenValue = 0;
            if (taken >= 0) {
                Position after;
                playSquare(p, after, taken);
                const int m = exactMargin(after);
                takenValue = after.sideToMove == p.sideToMove ? m : -m;
            }
            const Call calls[] = {{AnalysisMode::WinLossDraw, -9999},
                                  {AnalysisMode::AllWinLossDraw, -9999},
                                  {AnalysisMode::BestEndgame, -9999},
                                  {AnalysisMode::AllEndgames, -9999},
                                  {AnalysisMode::WinLossDraw, std::clamp(takenValue, -1, 1)},
                                  {AnalysisMode::BestEndgame, takenValue}};
            for (size_t c = 0; c < std::size(calls); ++c) {
                const Position& root = c >= 4 ? copy : p;
                if (c >= 4 && taken < 0) continue;
                SearchContext plain(clock, view);
                const AnalysisResult want = analyse(plain, *stack, root, calls[c]);
                SearchContext fast(clock, view);
                fast.solver = solver;
                const AnalysisResult got = analyse(fast, *stack, root, calls[c]);
                const std::string where = boardString(root) + " call " + std::to_string(c);
                ASSERT_EQ(got.bestMove, want.bestMove) << where;
                ASSERT_EQ(got.value, want.value) << where;
                ++checked;
                if (got.reply == want.reply) continue;
                // Two replies to the best move: as good as each other for the opponent, within
                // what the mode tells apart.
                ++repliesDiffer;
                ASSERT_GE(got.reply, 0) << where;
                ASSERT_GE(want.reply, 0) << where;
                Position after;
                playSquare(root, after, got.bestMove);
                int value[2];
                for (int k = 0; k < 2; ++k) {
                    Position next;
                    ASSERT_NE(playSquare(after, next, k == 0 ? got.reply : want.reply), 0) << where;
                    const int m = exactMargin(next);
                    value[k] = next.sideToMove == root.sideToMove ? m : -m;
                    if (int(calls[c].mode) <= 4) value[k] = std::clamp(value[k], -1, 1);
                }
                EXPECT_EQ(value[0], value[1]) << where;
            }
        }
    }
    EXPECT_GT(checked, 200 * scale);
    std::printf("%d analyses, %d with another reply as good\n", checked, repliesDiffer);
}

// The threads share the table and search the same trees: the answers are those of one thread,
// reply included, with a table small enough to be overwritten all the time.
TEST_P(Solver, ThreadsGiveTheAnswersOfOneThread) {
    Rng rng(6);
    EndgameSolver single(1, 14);
    for (const Position& p : positions(rng, 4, 18, 18)) {
        for (const auto& [lo, hi] : {std::pair{-64, 64}, {-1, 1}, {3, 4}}) {
            int16_t hint[2] = {-1, -1}, move[2] = {-2, -2};
            SearchContext a(clock, view), b(clock, view);
            const int r0 = single.solveRoot(a, p, hint[0], move[0], lo, hi);
            const int r1 = solver->solveRoot(b, p, hint[1], move[1], lo, hi);
            ASSERT_EQ(r0, r1) << boardString(p) << " " << lo << " " << hi;
            ASSERT_EQ(move[0], move[1]) << boardString(p);
            ASSERT_EQ(hint[0], hint[1]);
        }
    }
}

// Many threads on narrow windows, where most split points end in a cutoff that stops the
// workers below them: the margins' bounds and the root's answers are those of one thread.
TEST_P(Solver, CutoffsAtSplitPointsKeepTheAnswers) {
    Rng rng(12);
    EndgameSolver single(1, 16);
    const std::unique_ptr<EndgameSolver> split = manySplits(14);
    EndgameSolver& many = *split;
    for (const Position& p : positions(rng, 6, 17, 19)) {
        const int truth = margin(single, p, -64, 64);
        for (int lo = truth - 3; lo <= truth + 2; lo += 1) {
            const int r = margin(many, p, lo, lo + 1);
            ASSERT_EQ(r > lo, truth > lo) << boardString(p) << " " << lo << " got " << r;
            // Fail-soft: a bound on the margin on the side it fell.
            ASSERT_TRUE(r > lo ? r <= truth : r >= truth) << boardString(p) << " " << lo;
        }
        for (const auto& [lo, hi] : {std::pair{truth - 1, truth}, {truth, truth + 1}}) {
            int16_t hint[2] = {-1, -1}, move[2] = {-2, -2};
            SearchContext c(clock, view), d(clock, view);
            const int r0 = single.solveRoot(c, p, hint[0], move[0], lo, hi);
            const int r1 = many.solveRoot(d, p, hint[1], move[1], lo, hi);
            ASSERT_EQ(r0, r1) << boardString(p) << " " << lo << " " << hi;
            ASSERT_EQ(move[0], move[1]) << boardString(p);
        }
        // What the stopped workers left in the table: the children's margins read through it.
        for (Bits m = legalMoves(ownOf(p), oppOf(p)); m; m &= m - 1) {
            Position child;
            ASSERT_NE(playSquare(p, child, std::countr_zero(m)), 0);
            ASSERT_EQ(margin(many, child, -64, 64), margin(single, child, -64, 64))
                << boardString(child);
        }
    }
}

// Whole analyses on many threads, where the root's moves are shared and idle threads test the
// analysis's next moves ahead: the answers of one thread, reply included.
TEST_P(Solver, SharedRootsAndLookAheadGiveTheAnswersOfOneThread) {
    Rng rng(21);
    EndgameSolver single(1, 16);
    const std::unique_ptr<EndgameSolver> many = manySplits(14);
    for (const Position& p : positions(rng, 4, 16, 19)) {
        const int truth = exactMargin(p);
        for (const Call& c :
             {Call{AnalysisMode::WinLossDraw, -9999}, Call{AnalysisMode::BestEndgame, -9999},
              Call{AnalysisMode::BestEndgame, truth - 2}}) {
            SearchContext a(clock, view), b(clock, view);
            a.solver = &single;
            b.solver = many.get();
            const AnalysisResult want = analyse(a, *stack, p, c);
            const AnalysisResult got = analyse(b, *stack, p, c);
            const std::string where = boardString(p) + " mode " + std::to_string(int(c.mode));
            ASSERT_EQ(got.bestMove, want.bestMove) << where;
            ASSERT_EQ(got.value, want.value) << where;
            ASSERT_EQ(got.reply, want.reply) << where;
        }
    }
}

// Searches stopped at different moments leave nothing false behind them: the same position
// solved after each stop has its true margin.
TEST_P(Solver, StoppedSearchesStoreNothingFalse) {
    Rng rng(14);
    EndgameSolver single(1, 16);
    const std::unique_ptr<EndgameSolver> many = manySplits(16);
    for (const Position& p : positions(rng, 3, 19, 20)) {
        const int truth = margin(single, p, -64, 64);
        for (int ticks : {1, 8, 64}) {
            test::StopAfterTicks stop(ticks, STOP_USER);
            SearchContext b(stop, view);
            many->solveBoards(b, ownOf(p), oppOf(p), -64, 64);
            ASSERT_EQ(margin(*many, p, -64, 64), truth)
                << boardString(p) << " stopped after " << ticks;
        }
        many->clearTable();
    }
}

// A stop raised by the clock ends every thread's search: the solver returns, the stop stands.
TEST_P(Solver, StopEndsTheSearch) {
    Rng rng(9);
    Position p;
    while (!test::randomPosition(rng, 26, p)) {
    }
    test::StopAfterTicks stop(3, STOP_USER);
    SearchContext ctx(stop, view);
    int16_t hint = -1, move = -2;
    solver->solveRoot(ctx, p, hint, move, -64, 64);
    EXPECT_EQ(ctx.clock.stopRequest(), STOP_USER);
}

INSTANTIATE_TEST_SUITE_P(Ordering, Solver, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Patterns" : "Plain";
                         });

}  // namespace
}  // namespace kelpo
