// The solver's tree: negamax on (own, opp) bitboards, fail-soft, principal variation first and
// null windows after it. Every stored bound is a fact about the position's margin, whatever
// window found it, so the table is kept from search to search and shared by the threads.
//
// Threads: young brothers wait. The calling thread searches the root; at a node with at least
// SOLVER_SPLIT_FROM empty squares whose eldest child (with an open window, its two eldest) is
// searched without a cutoff, idle workers take the younger children from a split point (null
// windows, a re-search where one beats the best), sharing the best value and the next child under
// the split point's lock. A cutoff there stops every worker below it: each checks the chain of
// split points it works under. The owner takes children too and, when none is left, helps at split
// points below its own until its helpers are back. The root's children after the eldest are
// shared the same way, each tested so that the first of equal margins in the root's order is the
// answer whatever the threads did. Between and during the analysis's root searches, a few idle
// workers test the ones it says come next (lookAhead), alone and on a null window, for the table.
// Only the main thread reads the clock.
#include "search/endgame_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "board/list_bits.h"
#include "board/move.h"
#include "board/pattern_eval.h"
#include "board/position_helpers.h"
#include "board/square_flips.h"
#include "search/endgame_search.h"
#include "search/midgame_search.h"

namespace kelpo {

namespace {

// Switches, each with what it was measured to save on FFO #40-#44, one thread, against the
// switch turned off (nodes; the machine was too loaded for steady times).
// The table from here up; below it fastest first without the table. FFO #40-#44, nodes: from 8
// 39 % fewer than from 10, 65 % fewer than from 12. From 9 (FFO #40-#49 as one suite, one thread,
// side by side on a loaded machine, CPU seconds): 1.314 G nodes against 1.243 G, 142.9 s against
// 142.4 s over three runs; #50-#52 2.287 G nodes against 2.169 G, no faster; from 10 no faster.
constexpr int TABLE_FROM_EMPTIES = 8;
// The last squares are solved by the unrolled solver from this many; above them, fastest
// first without the table. FFO #40-#44 and #46, one thread: 360 M nodes against 489 M with the
// last seven solved in their parity order, 7 % less CPU; from 6: 409 M. With the table from 9,
// FFO #40-#49 as one suite, from 6: 1.577 G nodes 49.4-50.8 CPU-s against 1.314 G 45.5-47.2 s.
constexpr int LEAF_EMPTIES = 5;
constexpr int ETC_FROM_EMPTIES = 14;  // enhanced transposition cutoffs: 6 % fewer nodes
// Stable discs bound the margin, also below the table. FFO #40-#49, one thread, two runs side by
// side: from 8 in place of 12, 1.76 G nodes 52.4 CPU-s against 1.95 G 58.8 s (#48 314 M nodes
// against 442 M; on #40-#44 alone under 1 %); from 6, 1.53 G nodes 54.5 s against 1.76 G 58.9 s,
// and 47.6 s against 48.9 s from 7. Enhanced transposition cutoffs from 12 in place of 14: 1.73 G
// nodes but 54.4 s against 53.6 s.
// Below the table the side to move's own stable discs also cut at beta: FFO #40-#49, one thread,
// one run a position, 1.115 G nodes against 1.247 G, 49.7 and 45.7 CPU-s against 44.1 and 49.3 s
// (side by side, a loaded machine); #45-#52 on 4 threads 3.10 G nodes 40.1 s against 3.46 G
// 43.6 s. With the table from 9, as one suite: so also in the tree above, 48.2-50.2 s against
// 44.7-46.5 s; stability from 7 in place of 6, 1.444 G nodes 46.9-53.7 s against 1.314 G
// 45.5-47.2 s. The last five squares with fastest first and stability from 6 (LEAF_EMPTIES 4):
// #40-#49 10 % fewer nodes, about the same time, but #50-#52 1.92 G nodes 99.6 s against 2.17 G
// 90.2 s; with stability from 5 too, #40-#49 1.056 G nodes, slower.
constexpr int STABILITY_FROM_EMPTIES = 6;
// Split points one worker may own at once (nested, each below the last); with all in use it
// searches on alone.
constexpr int MOST_SPLITS = 32;
// With an open window the younger children are shared only after the second: there the eldest
// is often not the best, and children searched beside the one that beats it are tested against
// a bound that has become too low. FFO #45 and #49-#52 exact, 8 threads (a loaded machine):
// after the eldest 4.91 G nodes 28.8 s 197 CPU-s, after the second 4.44 G 26.8 s 175 CPU-s, after
// the third 4.46 G 27.7 s 173 CPU-s; never (#45, #51, #52) 15.9 s against 12.7 s.
constexpr int OPEN_SPLIT_AFTER = 2;
// The main thread, waiting at its split point for its helpers, reads the clock this often. With
// it, bench/solver_stop_bench (a stop 0.4 s into FFO #49) has every thread back 0.3 ms after the
// stop on 4 threads, 4 ms on 8 (a loaded machine).
constexpr auto WAIT_TICK = std::chrono::milliseconds(2);
constexpr int TICK_NODES = 1 << 14;  // the main thread's clock readings inside a search
// From here up the children are ordered by the evaluation plus a short midgame search of depth
// (n - 12) / 2, one more than the plain search's from 18 empty squares; the root's children too.
// A move from the table is tried first, and the others are ordered only when it does not cut.
// One thread, CPU seconds, against depth (n - 14) / 2 for every child: FFO #41-#44, #46 309 M
// nodes 8.1 s against 341 M 9.9 s, #45 and #49 1.20 G 28.4 s against 1.38 G 33.3 s; depth
// (n - 10) / 2: #45 and #49 1.65 G nodes 42 s. Earlier, with depth (n - 14) / 2, one thread,
// CPU seconds: FFO #40-#44 (20-23 empties) 382 M nodes 14 s against 632 M 19 s
// with fastest first everywhere (ordered so inside the tree only: from 16 469 M, from 18 507 M,
// from 20 601 M); #45-#48 (24-25) 2.4 G nodes 79 s from 16 against 2.6 G 88 s from 18;
// win/loss/draw #50-#51 (26-27) 17 s with the root so ordered against 25 s with its short
// mobility search, #52 12 s against 28 s (ordered from 18), but #53 (28) 170 s against 106 s.
// Dropped then: a depth one smaller (#45, #47: 11-22 % more nodes), the opponent's mobility added
// to the key (#47: 61 % more nodes); one larger (up to 16 % fewer nodes) did not pay then, with
// the slower leaves.
constexpr int DEEP_ORDER_FROM = 16;
// A node whose best child's evaluation is so far (evaluation units) above beta or below alpha,
// the window placed at DEEP_ORDER_DISC units a disc, has searches one ply shallower for each
// figure passed. Nodes expected to fail low need their order least. The game analysis's nodes sit
// mostly 150-400 units from their window, FFO #45's mostly within 100. One thread (with the
// window below), against every node at full depth: database game 0's win/loss/draw analysis 0.92 G
// nodes against 2.79 G, FFO #40-#49 1.953 G against 2.001 G. Below alpha from 100 and 150: 0.93 G
// and 1.958 G; from 150 and 200: 0.97 G and 1.960 G; from 0 and 60: 0.89 G and 1.977 G. Above
// beta from 100 and 150: 0.87 G and 1.983 G; from 200 and 300: 1.09 G and 1.956 G. The window at 8
// units a disc: 0.98 G and 1.993 G; at 0, 0.97 G and 1.976 G (both from 150 and 200 either side).
// A third ply less from 280 either side: 1 % fewer nodes on game 0, none on FFO. Ordering from 14
// or 18 empty squares in place of 16, or depth (n - 11) / 2: more CPU on both.
constexpr int DEEP_ORDER_ABOVE[] = {150, 200};
constexpr int DEEP_ORDER_BELOW[] = {50, 100};
constexpr int DEEP_ORDER_DISC = 4;
// The ordering searches after the first only show a child to be this much worse than the best so
// far (evaluation units), not by how much. One thread, both depths from 150 and 200: game 0
// 0.97 G nodes 35 s against 1.30 G 50 s with full windows, FFO #40-#49 1.960 G against 1.978 G;
// a window of 80: 0.86 G and 2.001 G; 200: 1.11 G and 1.967 G.
constexpr int DEEP_ORDER_WINDOW = 130;
// A root child that beats the best so far on a null window has its margin searched in a window
// this wide above the bound the test gave (wider again while it fails high), not up to beta. The
// exact analysis of database game 0, the calls where an alternative beats the played move (26 to
// 30 empty squares, 5 threads, the same order of calls, the ordering searches then without their
// windows): 4.36 G nodes against 5.25 G at 26 and 28 empty squares, 27.6 G against 27.8 G at 29
// and 30; steps of 2: 5.21 G at 26 and 28, of 6: 5.25 G; null-window steps of one: 4.31 G at 26
// and 28 but 33.7 G at 29 and 30.
constexpr int ROOT_STEP = 4;

// A root child that gave v above the best so far t on a null window: its margin, found in windows
// that open upward from v by ROOT_STEP, twice as wide each time, up to hi. searchIn(lo, top) is
// the child's value for its parent in the window (lo, top).
template <class SearchIn, class Stopped>
int widenUpward(int v, int t, int hi, SearchIn&& searchIn, Stopped&& stopped) {
    for (int step = ROOT_STEP; v > t && v < hi && !stopped(); step *= 2) {
        const int top = std::min(hi, v + step);
        v = searchIn(v - 1, top);
        if (v < top) break;
    }
    return v;
}
// Workers that may test the analysis's coming root searches at once, out of the helpers (none
// below 4 threads): the others stay free for the split points of the search under way. 12
// threads, FFO #45-#52, two runs each: 2 in 8 22.4 s and 23.4 s, 3 in 8 26.7 s and 23.2 s, 5 in
// 8 23.3 s and 22.8 s; none 23.6 s and 23.8 s, 3 in 8 19.9 s and 21.7 s in another pair of runs.
constexpr int MOST_SPECULATORS_PER_8 = 3;
// A root searched for its exact margin (the window open on both sides, as the analysis's first
// move in the exact phase without a value passed in) orders its children by searches this many
// plies deeper: there the first child is searched with the whole window, and a later one that
// beats it is searched again. 12 threads, the same build, FFO #53-#55: 141.9 s (1,576 CPU-s)
// against 178.6 s (2,006 CPU-s), #55 76.8 s against 113.3 s; one ply deeper 144.3 s (1,622), three
// 151.8 s (1,628), four 177.8 s (1,779). Every root so ordered: database game 0's win/loss/draw
// analysis 15.8 s against 6.8 s, FFO #56-#59 51.9 s against 46.5 s.
constexpr int ROOT_ORDER_DEEPER = 2;
// Records for the ordering searches of one worker: a node's children and every level below.
constexpr int DEEP_ORDER_RECORDS = 640;
// With the pattern weights loaded, a node with at most PATTERN_MOST empty squares whose best
// child's pattern evaluation lies within PATTERN_NEAR discs of its window orders its children by
// the solver's own searches: alpha-beta on the bare boards with the pattern evaluation at the
// leaves (PATTERN_UNIT a disc), depth (n - PATTERN_ORDER_BASE) / 2 from each child, and after the
// first child only far enough to show that it is PATTERN_ORDER_WINDOW discs or more worse than
// the best. Other nodes order as without the weights. One thread, nodes and CPU seconds, every
// setting side by side in one run (a loaded machine: the seconds move by some 5 % from run to
// run, two runs each), against the ordering without the weights (FFO #40-#52 3.62 G nodes
// 148 s, database game 0's win/loss/draw analysis 902 M 39.2 s): depth (n - 12) / 2 within 3
// discs of the window 3.43 G 140 s and 869 M 38.4 s (#40-#49 50 s against 57 s, #50-#52 92 s
// against 91 s); within 6 discs 3.39 G 141 s and 880 M 40.9 s; depth (n - 10) / 2 within 6 (the
// setting before) 3.31 G 150 s and 894 M 42.5 s; (n - 14) / 2 3.45 G and 880 M, more time than
// (n - 12) / 2 in the same run. Up to 22 empty squares: 3.49 G, 891 M, more time; up to 26 with
// (n - 12) / 2: 3.32 G, 882 M, no faster. With the weights fitted before to fewer exact labels:
// FFO #40-#49 1.21 G nodes 40.1 s against 1.50 G 47.0 s, but #50 1.43 G 48.2 s against 1.30 G
// 42.5 s, and game 0 875 M nodes 38.2 s against 902 M 35.4 s. Earlier tuning,
// with weights fitted to the games' final margins alone: every node from 16 empty squares so
// ordered, depth (n - 12) / 2 and the reductions far from the window as without the weights (in
// discs, 24 and 32 above, 8 and 16 below): FFO #40-#49 1.49 G nodes 64 s, game 0 1.10 G 84 s
// (against 59 s and 39 s then). Windows of 10 and 30 discs: the same nodes. Far from the window,
// ordering by the evaluation alone in place of the other ordering: game 0 more than 140 s.
// Ordering so from 14 empty squares (in place of fastest first): FFO #40-#49 1 % fewer nodes, 4 %
// more time.
constexpr int PATTERN_MOST = 24;
constexpr int PATTERN_NEAR = 3;
constexpr int PATTERN_ORDER_BASE = 12;
constexpr int PATTERN_ORDER_WINDOW = 20;
// Inner nodes of those searches with at least this many plies left try their children in the
// order of their evaluations; nearer the leaves, in square order. From 4 plies (depth (n - 10) /
// 2, the weights above): FFO #40-#52 3.34 G nodes against 3.31 G, game 0 36.9 s against 34.9 s.
// Earlier, from 2 or from 4 plies: game 0 (every node from 16, window thresholds at 12 and 18
// above, 4 and 8 below) 65 s and 58 s against 62 s.
constexpr int PATTERN_SORT_DEPTH = 3;
constexpr int PATTERN_INFINITY = 1 << 20;

// A fixed value of each square for the order in which the last ones are tried: corners first.
constexpr int8_t SQUARE_WORTH[64] = {9, 1, 6, 5, 5, 6, 1, 9,  //
                                     1, 0, 2, 3, 3, 2, 0, 1,  //
                                     6, 2, 4, 4, 4, 4, 2, 6,  //
                                     5, 3, 4, 4, 4, 4, 3, 5,  //
                                     5, 3, 4, 4, 4, 4, 3, 5,  //
                                     6, 2, 4, 4, 4, 4, 2, 6,  //
                                     1, 0, 2, 3, 3, 2, 0, 1,  //
                                     9, 1, 6, 5, 5, 6, 1, 9};

constexpr Bits CORNERS = 0x8100000000000081ull;
constexpr Bits QUADRANT[4] = {0x000000000F0F0F0Full, 0x00000000F0F0F0F0ull, 0x0F0F0F0F00000000ull,
                              0xF0F0F0F000000000ull};

// Empty squares in quadrants with an odd number of them: played first, the last move of a
// region tends to go to the side that opens it.
inline Bits oddRegions(Bits empty) {
    Bits odd = 0;
    for (Bits q : QUADRANT)
        if (std::popcount(empty & q) & 1) odd |= q;
    return odd;
}

inline Bits flipsOf(int s, Bits own, Bits opp) {
    return detail::solverFlips(s, own, opp);
}

// Shifts of a board by one square in a direction, without wrapping round the edges.
inline Bits east(Bits b) {
    return (b << 1) & NOT_A;
}
inline Bits west(Bits b) {
    return (b >> 1) & NOT_H;
}
inline Bits north(Bits b) {
    return b >> 8;
}
inline Bits south(Bits b) {
    return b << 8;
}
inline Bits southEast(Bits b) {
    return (b << 9) & NOT_A;
}
inline Bits northWest(Bits b) {
    return (b >> 9) & NOT_H;
}
inline Bits southWest(Bits b) {
    return (b << 7) & NOT_H;
}
inline Bits northEast(Bits b) {
    return (b >> 7) & NOT_A;
}

// Squares whose whole line of step S (1 rows, 8 columns, 9 and 7 the diagonals) is occupied:
// the empty squares are smeared both ways along their lines, by doubling, and what they do not
// reach is full. UP: the squares a shift toward higher squares may land on without wrapping.
template <int S, Bits UP>
inline Bits fullLine(Bits occupied) {
    constexpr Bits DOWN = S == 8 ? ~Bits{0} : UP == NOT_A ? NOT_H : NOT_A;
    constexpr Bits UP2 = UP & (UP << S), UP4 = UP2 & (UP2 << 2 * S);
    constexpr Bits DOWN2 = DOWN & (DOWN >> S), DOWN4 = DOWN2 & (DOWN2 >> 2 * S);
    Bits e = ~occupied;
    e |= (e << S) & UP;
    e |= (e << 2 * S) & UP2;
    e |= (e << 4 * S) & UP4;
    e |= (e >> S) & DOWN;
    e |= (e >> 2 * S) & DOWN2;
    e |= (e >> 4 * S) & DOWN4;
    return ~e;
}

// The squares of `p` reached from `seed` along its edge rows (S 1) or columns (S 8) through p,
// both ways: an occluded fill by doubling.
template <int S>
inline Bits edgeFill(Bits seed, Bits p) {
    constexpr Bits EDGE = S == 1 ? 0xFF000000000000FFull : 0x8181818181818181ull;
    Bits up = seed, down = seed, pass = p & EDGE;
    Bits passUp = pass & (pass << S), passDown = pass & (pass >> S);
    up |= pass & (up << S);
    down |= pass & (down >> S);
    up |= passUp & (up << 2 * S);
    down |= passDown & (down >> 2 * S);
    passUp &= passUp << 2 * S;
    passDown &= passDown >> 2 * S;
    up |= passUp & (up << 4 * S);
    down |= passDown & (down >> 4 * S);
    return up | down;
}
inline Bits edgeRuns(Bits corners, Bits p) {
    return edgeFill<1>(corners, p) | edgeFill<8>(corners, p);
}

// Discs of `p` that can never be flipped: along each of the four lines either the line is full
// or a neighbour is the edge or a stable disc of the same colour.
Bits stableDiscs(Bits p, Bits occupied) {
    const Bits h = fullLine<1, NOT_A>(occupied), v = fullLine<8, ~Bits{0}>(occupied);
    const Bits d1 = fullLine<9, NOT_A>(occupied), d2 = fullLine<7, NOT_H>(occupied);
    const Bits all = ~Bits{0};
    // Seeded with the runs of p along the edges from its corners, which are stable for the same
    // reasons and would otherwise take a round each square.
    Bits stable = p & ((h & v & d1 & d2) | edgeRuns(p & CORNERS, p));
    if (!stable) return 0;
    for (;;) {
        // Squares whose neighbour in a direction is the edge or stable: west(x) is the square
        // to the west of x, so the squares with a stable east neighbour are west(stable), and
        // those without an east neighbour are the ones outside west(all).
        const Bits lineH = h | west(stable) | east(stable) | ~west(all) | ~east(all);
        const Bits lineV = v | north(stable) | south(stable) | ~north(all) | ~south(all);
        const Bits lineD1 =
            d1 | northWest(stable) | southEast(stable) | ~northWest(all) | ~southEast(all);
        const Bits lineD2 =
            d2 | northEast(stable) | southWest(stable) | ~northEast(all) | ~southWest(all);
        const Bits next = stable | (p & lineH & lineV & lineD1 & lineD2);
        if (next == stable) return stable;
        stable = next;
    }
}

// The most the side to move can win by, given the opponent's stable discs; 65 when the opponent
// has too few discs for that bound to come down to alpha, so the stable discs are not counted.
inline int stableMost(Bits own, Bits opp, int alpha) {
    if (2 * std::popcount(opp) < 64 - alpha) return 65;
    return 64 - 2 * std::popcount(stableDiscs(opp, own | opp));
}

// Moves not yet generated: no position has all 64 squares to play.
constexpr Bits UNKNOWN_MOVES = ~Bits{0};

// A node's children: the boards after each move, the opponent to move, its moves where the
// ordering has generated them (UNKNOWN_MOVES before), and the ordering key.
struct Child {
    Bits own, opp, moves;
    int key;
    uint8_t square;
};
using Children = std::array<Child, 32>;

int childrenOf(Bits own, Bits opp, Bits moves, Children& out) {
    int m = 0;
    for (Bits b = moves; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        const Bits f = flipsOf(s, own, opp);
        Child& c = out[size_t(m++)];
        c.own = opp & ~f;
        c.opp = own | f | squareBit(s);
        c.moves = UNKNOWN_MOVES;
        c.key = 0;
        c.square = uint8_t(s);
    }
    return m;
}

// Insertion sort of children from..m-1, equal keys in move order: a few children, and no
// allocation in the search.
void sortByKey(Children& c, int from, int m) {
    for (int i = from + 1; i < m; ++i) {
        const Child x = c[size_t(i)];
        int j = i - 1;
        for (; j >= from && c[size_t(j)].key > x.key; --j) c[size_t(j) + 1] = c[size_t(j)];
        c[size_t(j) + 1] = x;
    }
}

inline uint64_t hashOf(Bits own, Bits opp) {
    uint64_t h =
        own * 0x9E3779B97F4A7C15ull ^ (opp + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 31);
}

}  // namespace

// A version count guards each entry: odd while a writer fills it. Readers only load (a count
// that changed under them makes a miss); writers claim an even count or skip the entry.
struct EndgameSolver::Entry {
    std::atomic<uint32_t> version{0};
    // lower + 64, upper + 64, move, empties (0: unused) from the lowest byte.
    std::atomic<uint32_t> data{0};
    std::atomic<Bits> own{0}, opp{0};
};
// The two entries a position may use share one cache line.
struct alignas(64) EndgameSolver::Bucket {
    Entry slot[2];
};

namespace {

// The table in pages of 2 MiB where the system offers them: its reads are random, and with small
// pages nearly every one also misses the address cache (FFO #45, one thread: 12 % less CPU).
EndgameSolver::Bucket* newTable(size_t buckets) {
    constexpr size_t PAGE = size_t(2) << 20;
    const size_t bytes = (buckets * sizeof(EndgameSolver::Bucket) + PAGE - 1) / PAGE * PAGE;
    void* room = std::aligned_alloc(PAGE, bytes);
    if (!room) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(room, bytes, MADV_HUGEPAGE);
#endif
    auto* table = static_cast<EndgameSolver::Bucket*>(room);
    std::uninitialized_default_construct_n(table, buckets);
    return table;
}

struct Bounds {
    int lower = -64, upper = 64, move = 64, empties = 0;
};
constexpr uint32_t packBounds(const Bounds& b) {
    return uint32_t(b.lower + 64) | uint32_t(b.upper + 64) << 8 | uint32_t(b.move) << 16 |
           uint32_t(b.empties) << 24;
}
constexpr Bounds unpackBounds(uint32_t d) {
    return {int(d & 0xFF) - 64, int(d >> 8 & 0xFF) - 64, int(d >> 16 & 0xFF), int(d >> 24)};
}

// The entry's bounds when it holds (own, opp) and no writer was at work while it was read.
bool readEntry(const EndgameSolver::Entry& e, Bits own, Bits opp, Bounds& out, uint32_t& version) {
    version = e.version.load(std::memory_order_acquire);
    if (version & 1) return false;
    const Bits o = e.own.load(std::memory_order_relaxed);
    const Bits p = e.opp.load(std::memory_order_relaxed);
    const uint32_t d = e.data.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (e.version.load(std::memory_order_relaxed) != version) return false;
    if (o != own || p != opp || d >> 24 == 0) return false;
    out = unpackBounds(d);
    return true;
}

}  // namespace

// The clock of a worker's ordering searches: it stops them when the job is over, and reads the
// real clock only as the worker's search does (the main thread alone, every so many nodes).
class OrderClock final : public SearchClock {
  public:
    explicit OrderClock(EndgameSolver::Worker& w) : SearchClock(&stopValue), worker_(w) {}
    void tick() override;
    int16_t budgetLeftPercent() override { return 100; }
    int16_t stopValue = STOP_NONE;

  private:
    EndgameSolver::Worker& worker_;
};

// What a worker needs to order by the evaluation: records made once and a context of its own.
struct DeepOrder {
    explicit DeepOrder(EndgameSolver::Worker& w) : clock(w) {
        ctx.setRoom({records.get(), size_t(DEEP_ORDER_RECORDS)});
    }
    OrderClock clock;
    NullAnalysisView view;
    SearchContext ctx{clock, view};
    std::unique_ptr<Position[]> records{new Position[DEEP_ORDER_RECORDS]};
};

// A node whose younger children several workers search.
struct EndgameSolver::SplitPoint {
    // Set by the owner before any helper joins and fixed while it lasts.
    SplitPoint* parent = nullptr;  // the split point the owner works under
    Worker* owner = nullptr;
    const Children* child = nullptr;
    int m = 0, alpha = 0, beta = 0;
    // The root's children, shared as workAtRoot takes them.
    bool root = false;
    // Under lock.
    std::mutex lock;
    int next = 0, best = -65, bestSquare = 64;
    // At the root: the index of the best child (-1: none above alpha yet), and the guard of each
    // child being searched, through which a child after one that reaches beta is stopped.
    int bestIndex = -1;
    std::array<SplitPoint*, 32> guardOf{};
    // Children that beat the best while another was being searched again, each with the bound
    // it reached; and whether a child is being searched again now.
    uint32_t waiting = 0;
    std::array<int8_t, 32> boundOf{};
    bool researching = false;
    void raise(int v, int square) {
        if (v <= best) return;
        best = v;
        bestSquare = square;
    }
    // Under the solver's mutex_: the workers other than the owner still at it.
    int helpers = 0;
    alignas(64) std::atomic<bool> cutoff{false};
};

struct EndgameSolver::Worker {
    EndgameSolver* solver = nullptr;
    DeepOrder deep{*this};
    uint64_t nodes = 0;
    // The main thread only: the context whose clock it reads inside the search.
    SearchContext* ctx = nullptr;
    uint64_t nextTick = 0;
    // The split point this worker's search is under (none: the root's search).
    SplitPoint* active = nullptr;
    std::array<SplitPoint, MOST_SPLITS> splits;
    int splitCount = 0;
    // Under a root's split point, the one above the root child this worker searches: its cutoff
    // stops that child's search and every helper below it.
    std::unique_ptr<SplitPoint> rootGuard = std::make_unique<SplitPoint>();
    // Testing a position of the look-ahead (under the solver's mutex_), which one, and the
    // split point whose cutoff stops the test: it searches alone, sharing no split point.
    bool speculating = false;
    Bits aheadOwn = 0, aheadOpp = 0;
    std::unique_ptr<SplitPoint> aheadGuard = std::make_unique<SplitPoint>();
    // Under the solver's mutex_: waiting for work, a split point given to it and not yet taken
    // up, and for an owner waiting for its helpers, its split point (it may then help only
    // below it).
    bool idle = false;
    SplitPoint* assigned = nullptr;
    SplitPoint* waitingAt = nullptr;
    std::condition_variable wake;

    void readClock() {
        ctx->clock.tick();
        if (ctx->clock.stopRequest() != 0) solver->jobOver_.store(true);
    }

    // A stop request, or a cutoff at a split point this worker works under: what it is
    // searching is no longer wanted, and its values are neither stored nor used.
    bool stopped() const {
        if (solver->jobOver_.load(std::memory_order_relaxed)) return true;
        for (const SplitPoint* s = active; s; s = s->parent)
            if (s->cutoff.load(std::memory_order_relaxed)) return true;
        return false;
    }

    bool aborted() {
        if (ctx && nodes >= nextTick) {
            nextTick = nodes + TICK_NODES;
            readClock();
        }
        return stopped();
    }

    void prefetch(Bits own, Bits opp) const {
        __builtin_prefetch(&solver->table_[(hashOf(own, opp) & solver->mask_) >> 1]);
    }

    bool probe(Bits own, Bits opp, int& lower, int& upper, int& move) const {
        const uint64_t i = hashOf(own, opp) & solver->mask_;
        const Bucket& b = solver->table_[i >> 1];
        for (uint64_t j : {i & 1, ~i & 1}) {
            Bounds e;
            uint32_t version;
            if (readEntry(b.slot[j], own, opp, e, version)) {
                lower = e.lower;
                upper = e.upper;
                move = e.move;
                return true;
            }
        }
        return false;
    }

    // Into the position's own entry if it has one, else the one of the two with the smaller
    // tree; a busy entry is skipped.
    void store(Bits own, Bits opp, int n, int alpha, int beta, int v, int move) const {
        const uint64_t i = hashOf(own, opp) & solver->mask_;
        Bucket& b = solver->table_[i >> 1];
        Entry* target = nullptr;
        uint32_t targetVersion = 0;
        Bounds old;
        int targetEmpties = 99;
        for (uint64_t j : {i & 1, ~i & 1}) {
            Entry& e = b.slot[j];
            Bounds seen;
            uint32_t version;
            if (readEntry(e, own, opp, seen, version)) {
                target = &e;
                targetVersion = version;
                old = seen;
                break;
            }
            if (version & 1) continue;
            const int empties = int(e.data.load(std::memory_order_relaxed) >> 24);
            if (!target || empties < targetEmpties) {
                target = &e;
                targetVersion = version;
                targetEmpties = empties;
            }
        }
        if (!target) return;
        Entry& e = *target;
        if (!e.version.compare_exchange_strong(targetVersion, targetVersion + 1,
                                               std::memory_order_acquire))
            return;
        std::atomic_thread_fence(std::memory_order_release);
        // Another writer may have changed the entry between the reading and the claim.
        if (e.own.load(std::memory_order_relaxed) != own ||
            e.opp.load(std::memory_order_relaxed) != opp) {
            old = Bounds{};
        } else {
            const Bounds now = unpackBounds(e.data.load(std::memory_order_relaxed));
            old = now.empties != 0 ? now : Bounds{};
        }
        Bounds next = old;
        next.empties = n;
        if (v > alpha) next.lower = std::max(old.lower, v);
        if (v < beta) next.upper = std::min(old.upper, v);
        next.move = move;
        e.own.store(own, std::memory_order_relaxed);
        e.opp.store(opp, std::memory_order_relaxed);
        e.data.store(packBounds(next), std::memory_order_relaxed);
        e.version.store(targetVersion + 2, std::memory_order_release);
    }

    // moves: own's legal moves where the caller has them.
    int search(Bits own, Bits opp, int alpha, int beta, bool passed, Bits moves = UNKNOWN_MOVES);
    bool split(const Children& child, int from, int m, int alpha, int beta, int& best,
               int& bestSquare, bool root = false);
    void workAt(SplitPoint& sp);
    void workAtRoot(SplitPoint& sp);
    void orderRoot(Bits own, Bits opp, int n, Children& root, int m, bool exact);
    void speculate(Bits own, Bits opp, int beta);
    void leave(SplitPoint& sp);
    int searchSmall(Bits own, Bits opp, Bits moves, int n, int alpha, int beta, bool passed);
    int shallow(Bits own, Bits opp, int depth, int alpha, int beta);
    void orderDeep(Bits own, Bits opp, int n, Children& child, int from, int m, int alpha = -64,
                   int beta = 64, int deeper = 0);
    bool orderByPatterns(int n, Children& child, int from, int m, int alpha, int beta, int deeper);
    int patternSearch(Bits own, Bits opp, int depth, int alpha, int beta, bool passed);
    // A stop seen inside the pattern searches: they return at once, their keys unused.
    bool patternStop = false;
};

namespace {
// The empty squares (at most eight) in the order the last ones are tried, one byte each from the
// lowest: odd regions first, then by value, then by square. Each square's place and number go in
// by insertion, the squares taken in rising order so that equal places keep it.
uint64_t emptiesList(Bits own, Bits opp) {
    const Bits empty = ~(own | opp);
    const Bits odd = oddRegions(empty);
    uint32_t key[8];
    int k = 0;
    for (Bits b = empty; b && k < 8; b &= b - 1) {
        const int s = std::countr_zero(b);
        const uint32_t x =
            uint32_t((odd >> s & 1 ? 0 : 16) + 9 - SQUARE_WORTH[s]) << 8 | uint32_t(s);
        int j = k++;
        for (; j > 0 && key[j - 1] > x; --j) key[j] = key[j - 1];
        key[j] = x;
    }
    uint64_t list = 0;
    for (int i = 0; i < k; ++i) list |= uint64_t(key[i] & 0xFF) << (8 * i);
    return list;
}
}  // namespace

// Below the table: fastest first above the last squares, which are solved in the order of
// emptiesList.
int EndgameSolver::Worker::searchSmall(Bits own, Bits opp, Bits moves, int n, int alpha, int beta,
                                       bool passed) {
    if (n <= LEAF_EMPTIES)
        return solveLastEmptiesOnBoards(own, opp, emptiesList(own, opp), n, alpha, beta, nodes);
    if (moves == UNKNOWN_MOVES) moves = legalMoves(own, opp);
    if (!moves) {
        if (passed) return std::popcount(own) - std::popcount(opp);
        return -searchSmall(opp, own, legalMoves(opp, own), n, -beta, -alpha, true);
    }
    // The opponent's stable discs cap the margin, one's own hold it up.
    if (n >= STABILITY_FROM_EMPTIES) {
        if (const int most = stableMost(own, opp, alpha); most <= alpha) return most;
        if (const int least = -stableMost(opp, own, -beta); least >= beta) return least;
    }
    // The opponent's moves, corners twice; odd regions before even ones among equals.
    const Bits odd = oddRegions(~(own | opp));
    Children child;
    const int m = childrenOf(own, opp, moves, child);
    for (int k = 0; k < m; ++k) {
        Child& c = child[size_t(k)];
        const Bits theirs = legalMoves(c.own, c.opp);
        c.moves = theirs;
        c.key = 4 * (std::popcount(theirs) + std::popcount(theirs & CORNERS)) -
                2 * int(bool(odd & squareBit(c.square))) - int(bool(CORNERS & squareBit(c.square)));
    }
    int best = -65;
    for (int k = 0; k < m; ++k) {
        // The child with the smallest key next, picked when needed: most nodes here stop
        // after their first child.
        int pick = k;
        for (int j = k + 1; j < m; ++j)
            if (child[size_t(j)].key < child[size_t(pick)].key) pick = j;
        std::swap(child[size_t(k)], child[size_t(pick)]);
        const Child& c = child[size_t(k)];
        ++nodes;
        const int v =
            -searchSmall(c.own, c.opp, c.moves, n - 1, -beta, -std::max(alpha, best), false);
        if (v > best) {
            best = v;
            if (best >= beta) return best;
        }
    }
    return best;
}

// A short alpha-beta on mobility for ordering: the opponent's moves against own, corners
// counted thrice.
int EndgameSolver::Worker::shallow(Bits own, Bits opp, int depth, int alpha, int beta) {
    const Bits moves = legalMoves(own, opp);
    if (depth == 0) {
        const Bits theirs = legalMoves(opp, own);
        return std::popcount(moves) + 2 * std::popcount(moves & CORNERS) - std::popcount(theirs) -
               2 * std::popcount(theirs & CORNERS);
    }
    if (!moves) return -shallow(opp, own, depth - 1, -beta, -alpha);
    int best = -1000;
    for (Bits m = moves; m; m &= m - 1) {
        const int s = std::countr_zero(m);
        const Bits f = flipsOf(s, own, opp);
        ++nodes;
        const int v =
            -shallow(opp & ~f, own | f | squareBit(s), depth - 1, -beta, -std::max(alpha, best));
        if (v > best) {
            best = v;
            if (best >= beta) break;
        }
    }
    return best;
}

void OrderClock::tick() {
    worker_.nodes += worker_.deep.ctx.nodes;
    worker_.deep.ctx.nodes = 0;
    if (worker_.aborted()) stopValue = STOP_USER;
}

// Keys of children from..m-1 much as the plain endgame search makes them from 18 empty squares:
// each child's evaluation plus a midgame search of depth (n - 12) / 2 (one more than there), from
// the child's side to move. A node whose evaluation puts it far outside its window (alpha..beta)
// is an easy proof, a cutoff or every child failing low, and gets shallower searches. The children
// are searched in the order of their evaluations, and once one has a key, each of the others only
// far enough to show that it is DEEP_ORDER_WINDOW or more worse than the best so far.
// The colours are arbitrary: the evaluation sees only the side to move and the mover.
void EndgameSolver::Worker::orderDeep(Bits own, Bits opp, int n, Children& child, int from, int m,
                                      int alpha, int beta, int deeper) {
    if (patternWeightsLoaded() && orderByPatterns(n, child, from, m, alpha, beta, deeper)) return;
    Bits wanted = 0;
    for (int k = from; k < m; ++k) wanted |= squareBit(child[size_t(k)].square);
    Position* r = deep.records.get();
    Position& parent = r[0];
    storeRows(parent.rows, own, opp);
    parent.sideToMove = BLACK;
    rebuildPosition(parent);
    // The children in r[1..made], and their order by evaluation (equal ones in list order).
    int made = 0;
    std::array<uint8_t, 32> squareOf{}, byValue{};
    for (int i = 0; i < parent.emptyCount; ++i) {
        if (!(parent.empties[i] & LEGAL_FLAG) ||
            !(wanted & squareBit(parent.empties[i] & SQUARE_MASK)))
            continue;
        squareOf[size_t(made)] = uint8_t(parent.empties[i] & SQUARE_MASK);
        makeMoveEvaluated(parent, r[1 + made], i);
        int j = made;
        for (; j > 0 && r[1 + byValue[size_t(j - 1)]].value > r[1 + made].value; --j)
            byValue[size_t(j)] = byValue[size_t(j - 1)];
        byValue[size_t(j)] = uint8_t(made++);
    }
    if (made == 0) return;
    Position* const scratch = r + 1 + made;
    // The node's value as its best child's evaluation puts it.
    const int estimate = -r[1 + byValue[0]].value;
    int depth = ((n - 12) >> 1) + deeper;
    for (const int far : DEEP_ORDER_ABOVE)
        if (estimate >= beta * DEEP_ORDER_DISC + far) --depth;
    for (const int far : DEEP_ORDER_BELOW)
        if (estimate <= alpha * DEEP_ORDER_DISC - far) --depth;
    std::array<int, 64> keyOf{};
    deep.ctx.nodes = 0;
    int bestKey = PLUS_INFINITY;
    for (int q = 0; q < made; ++q) {
        Position& c = r[1 + byValue[size_t(q)]];
        const int bound = q == 0
                              ? PLUS_INFINITY
                              : std::min(int(PLUS_INFINITY), bestKey + DEEP_ORDER_WINDOW - c.value);
        const int key = c.value + searchMidgame(deep.ctx, c, scratch, MINUS_INFINITY, bound, depth);
        keyOf[squareOf[byValue[size_t(q)]]] = key;
        bestKey = std::min(bestKey, key);
    }
    nodes += deep.ctx.nodes;
    deep.ctx.nodes = 0;
    // Stopped, the keys are partial: the search after them returns no result.
    deep.clock.clearStopRequest();
    for (int k = from; k < m; ++k) child[size_t(k)].key = keyOf[child[size_t(k)].square];
}

// The value of own to move by alpha-beta (fail-soft) of `depth` plies with the pattern
// evaluation at the leaves, a finished game at its margin.
int EndgameSolver::Worker::patternSearch(Bits own, Bits opp, int depth, int alpha, int beta,
                                         bool passed) {
    if ((++nodes & 1023) == 0 && aborted()) patternStop = true;
    if (patternStop) return 0;
    if (depth == 0) return patternValue(own, opp);
    const Bits moves = legalMoves(own, opp);
    if (!moves) {
        if (passed) return PATTERN_UNIT * (std::popcount(own) - std::popcount(opp));
        return -patternSearch(opp, own, depth, -beta, -alpha, true);
    }
    int best = -PATTERN_INFINITY;
    if (depth >= PATTERN_SORT_DEPTH) {
        Children child;
        const int m = childrenOf(own, opp, moves, child);
        for (int k = 0; k < m; ++k)
            child[size_t(k)].key = patternValue(child[size_t(k)].own, child[size_t(k)].opp);
        sortByKey(child, 0, m);
        for (int k = 0; k < m; ++k) {
            const Child& c = child[size_t(k)];
            const int v =
                -patternSearch(c.own, c.opp, depth - 1, -beta, -std::max(alpha, best), false);
            if (v > best) {
                best = v;
                if (best >= beta) break;
            }
        }
        return best;
    }
    for (Bits b = moves; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        const Bits f = flipsOf(s, own, opp);
        const int v = -patternSearch(opp & ~f, own | f | squareBit(s), depth - 1, -beta,
                                     -std::max(alpha, best), false);
        if (v > best) {
            best = v;
            if (best >= beta) break;
        }
    }
    return best;
}

// orderDeep with the pattern weights: each child's key is its value for its side to move by a
// pattern search, the children searched in the order of their evaluations, and after the first
// each only far enough to show that it is PATTERN_ORDER_WINDOW discs or more worse than the best.
// False, with no key set, for a node too deep or too far from its window: it is ordered as
// without the weights.
bool EndgameSolver::Worker::orderByPatterns(int n, Children& child, int from, int m, int alpha,
                                            int beta, int deeper) {
    if (n > PATTERN_MOST) return false;
    std::array<int, 32> value{};
    std::array<uint8_t, 32> byValue{};
    int made = 0;
    for (int k = from; k < m; ++k) {
        value[size_t(k)] = patternValue(child[size_t(k)].own, child[size_t(k)].opp);
        int j = made++;
        for (; j > 0 && value[byValue[size_t(j - 1)]] > value[size_t(k)]; --j)
            byValue[size_t(j)] = byValue[size_t(j - 1)];
        byValue[size_t(j)] = uint8_t(k);
    }
    if (made == 0) return true;
    // The node's value as its best child's evaluation puts it.
    const int estimate = -value[byValue[0]];
    if (estimate < (alpha - PATTERN_NEAR) * PATTERN_UNIT ||
        estimate > (beta + PATTERN_NEAR) * PATTERN_UNIT)
        return false;
    const int depth = std::max(0, (n - PATTERN_ORDER_BASE) >> 1) + deeper;
    int bestKey = PATTERN_INFINITY;
    for (int q = 0; q < made; ++q) {
        Child& c = child[byValue[size_t(q)]];
        const int bound = q == 0 ? PATTERN_INFINITY : bestKey + PATTERN_ORDER_WINDOW * PATTERN_UNIT;
        c.key = patternSearch(c.own, c.opp, depth, -PATTERN_INFINITY, bound, false);
        bestKey = std::min(bestKey, c.key);
    }
    // Stopped, the keys are partial: the search after them returns no result.
    patternStop = false;
    return true;
}

int EndgameSolver::Worker::search(Bits own, Bits opp, int alpha, int beta, bool passed,
                                  Bits moves) {
    const int n = 64 - std::popcount(own | opp);
    if (n < TABLE_FROM_EMPTIES) return searchSmall(own, opp, moves, n, alpha, beta, passed);
    if (aborted()) return 0;
    if (moves == UNKNOWN_MOVES) moves = legalMoves(own, opp);
    if (!moves) {
        if (passed) return std::popcount(own) - std::popcount(opp);
        return -search(opp, own, -beta, -alpha, true);
    }
    int lower = -64, upper = 64, ttMove = 64;
    if (probe(own, opp, lower, upper, ttMove)) {
        if (lower >= beta) return lower;
        if (upper <= alpha) return upper;
        if (lower == upper) return lower;
        alpha = std::max(alpha, lower);
        beta = std::min(beta, upper);
    }
    if (n >= STABILITY_FROM_EMPTIES)
        if (const int most = stableMost(own, opp, alpha); most <= alpha) return most;

    Children child;
    const int m = childrenOf(own, opp, moves, child);
    // The children's entries are fetched while this node orders them.
    if (n - 1 >= TABLE_FROM_EMPTIES)
        for (int k = 0; k < m; ++k) prefetch(child[size_t(k)].own, child[size_t(k)].opp);
    const int alpha0 = alpha;
    // Enhanced transposition cutoffs: a child already known to be bad enough for the opponent.
    if (n >= ETC_FROM_EMPTIES) {
        for (int k = 0; k < m; ++k) {
            int lo, up, mv;
            if (probe(child[size_t(k)].own, child[size_t(k)].opp, lo, up, mv) && -up >= beta) {
                store(own, opp, n, alpha0, beta, -up, child[size_t(k)].square);
                return -up;
            }
        }
    }
    // With a move from the table, the others are ordered only when it does not cut.
    const bool ordered = n >= DEEP_ORDER_FROM;
    bool tableFirst = false;
    for (int k = 0; k < m; ++k) tableFirst |= child[size_t(k)].square == ttMove;
    auto orderFrom = [&](int from) {
        if (ordered) {
            orderDeep(own, opp, n, child, from, m, alpha, beta);
            return;
        }
        for (int k = from; k < m; ++k) {
            Child& c = child[size_t(k)];
            // Fastest first: the opponent's moves (corners twice) and, less, the empty squares
            // beside our discs, where the opponent's later moves come from (5 % fewer nodes). A
            // short mobility search in place of this above 18 empties cost 5 % more nodes.
            const Bits theirs = legalMoves(c.own, c.opp);
            c.moves = theirs;
            const Bits around =
                (east(c.opp) | west(c.opp) | north(c.opp) | south(c.opp) | southEast(c.opp) |
                 northWest(c.opp) | southWest(c.opp) | northEast(c.opp)) &
                ~(c.own | c.opp);
            c.key = 16 * (std::popcount(theirs) + std::popcount(theirs & CORNERS)) +
                    std::popcount(around) - int(bool(CORNERS & squareBit(c.square)));
        }
    };
    // The first child is picked alone: most nodes stop after it, and the others are ordered and
    // sorted only when they do not.
    int first = 0;
    if (tableFirst) {
        while (child[size_t(first)].square != ttMove) ++first;
    } else {
        orderFrom(0);
        for (int k = 1; k < m; ++k)
            if (child[size_t(k)].key < child[size_t(first)].key) first = k;
    }
    std::rotate(child.begin(), child.begin() + first, child.begin() + first + 1);

    int best = -65, bestSquare = child[0].square;
    for (int k = 0; k < m; ++k) {
        if (k == 1) {
            if (tableFirst) orderFrom(1);
            sortByKey(child, 1, m);
        }
        const Child& c = child[size_t(k)];
        // The eldest child searched without a cutoff (with an open window, the two eldest):
        // idle workers may share the children left (at least two).
        if (k >= (beta - alpha > 1 ? OPEN_SPLIT_AFTER : 1) && k + 1 < m &&
            n >= solver->splitFrom_ && splitCount < MOST_SPLITS && !speculating &&
            solver->idle_.load(std::memory_order_relaxed) > 0 &&
            split(child, k, m, alpha, beta, best, bestSquare))
            break;
        ++nodes;
        const int a = std::max(alpha, best);
        int v;
        if (k == 0) {
            v = -search(c.own, c.opp, -beta, -a, false, c.moves);
        } else {
            v = -search(c.own, c.opp, -a - 1, -a, false, c.moves);
            if (v > a && v < beta && !stopped())
                v = -search(c.own, c.opp, -beta, -v, false, c.moves);
        }
        if (stopped()) return 0;
        if (v > best) {
            best = v;
            bestSquare = c.square;
            if (best >= beta) break;
        }
    }
    if (stopped()) return 0;
    store(own, opp, n, alpha0, beta, best, bestSquare);
    return best;
}

// Children from.. of a node whose eldest is searched, shared with the idle workers that may
// help here. False when none may: the caller searches on alone. Else best and bestSquare are the
// node's over all its children (when stopped() they mean nothing). At the root, bestSquare is
// the best child's index instead, and best is exact as solveRoot reports it.
bool EndgameSolver::Worker::split(const Children& child, int from, int m, int alpha, int beta,
                                  int& best, int& bestSquare, bool root) {
    SplitPoint& sp = splits[size_t(splitCount)];
    sp.parent = active;
    sp.owner = this;
    sp.child = &child;
    sp.m = m;
    sp.alpha = alpha;
    sp.beta = beta;
    sp.root = root;
    sp.bestIndex = bestSquare;
    sp.guardOf.fill(nullptr);
    sp.next = from;
    sp.waiting = 0;
    sp.researching = false;
    sp.best = best;
    sp.bestSquare = bestSquare;
    sp.cutoff.store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(solver->mutex_);
        // One helper for each child the owner does not take at once.
        int wanted = m - from - 1;
        sp.helpers = 0;
        for (auto& other : solver->workers_) {
            Worker& w = *other;
            if (wanted == 0) break;
            if (&w == this || !w.idle) continue;
            if (w.waitingAt) {
                // An owner waiting for its helpers takes only work below its own split point,
                // which its helpers wait for too.
                const SplitPoint* s = sp.parent;
                while (s && s != w.waitingAt) s = s->parent;
                if (!s) continue;
            }
            w.idle = false;
            w.assigned = &sp;
            solver->idle_.fetch_sub(1, std::memory_order_relaxed);
            ++sp.helpers;
            --wanted;
            w.wake.notify_one();
        }
        if (sp.helpers == 0) return false;
    }
    ++splitCount;
    workAt(sp);
    {
        // No child left to take: help below until the helpers are back.
        std::unique_lock<std::mutex> lock(solver->mutex_);
        SplitPoint* const outer = waitingAt;
        idle = true;
        waitingAt = &sp;
        solver->idle_.fetch_add(1, std::memory_order_relaxed);
        while (sp.helpers > 0 || assigned) {
            if (SplitPoint* below = assigned) {
                assigned = nullptr;
                lock.unlock();
                workAt(*below);
                lock.lock();
                leave(*below);
            } else if (ctx) {
                wake.wait_for(lock, WAIT_TICK);
                if (sp.helpers > 0 && !assigned) {
                    lock.unlock();
                    readClock();
                    lock.lock();
                }
            } else {
                wake.wait(lock);
            }
        }
        idle = false;
        waitingAt = outer;
        solver->idle_.fetch_sub(1, std::memory_order_relaxed);
    }
    --splitCount;
    best = sp.best;
    bestSquare = root ? sp.bestIndex : sp.bestSquare;
    return true;
}

// Takes children of a split point until none is left or the search there is over. A child that
// beats the best on its null window raises the best to its bound at once (children taken after
// it are tested against that) and is searched again with the window open above. While another
// worker does that here, the child waits, and is searched again once that is done: against the
// best as it is then, on a null window first where the best has passed its bound, as one thread
// would have tested it.
void EndgameSolver::Worker::workAt(SplitPoint& sp) {
    if (sp.root) {
        workAtRoot(sp);
        return;
    }
    SplitPoint* const outer = active;
    active = &sp;
    const int beta = sp.beta;
    for (;;) {
        int k, a, bound = 0;
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(sp.lock);
            if (sp.next < sp.m) {
                k = sp.next++;
            } else if (sp.waiting && !sp.researching) {
                // The waiting child with the highest bound first: the likeliest best.
                k = std::countr_zero(sp.waiting);
                for (uint32_t w = sp.waiting; w; w &= w - 1) {
                    const int j = std::countr_zero(w);
                    if (sp.boundOf[size_t(j)] > sp.boundOf[size_t(k)]) k = j;
                }
                sp.waiting &= ~(uint32_t{1} << k);
                sp.researching = true;
                again = true;
                bound = sp.boundOf[size_t(k)];
            } else {
                break;
            }
            a = std::max(sp.alpha, sp.best);
        }
        const Child& c = (*sp.child)[size_t(k)];
        int v = 0;
        if (!again) {
            if (stopped()) break;
            ++nodes;
            v = -search(c.own, c.opp, -a - 1, -a, false);
            if (v > a && v < beta && !stopped()) {
                std::lock_guard<std::mutex> lock(sp.lock);
                sp.raise(v, c.square);
                if (sp.researching) {
                    sp.waiting |= uint32_t{1} << k;
                    sp.boundOf[size_t(k)] = int8_t(v);
                    continue;
                }
                sp.researching = true;
                again = true;
                bound = v;
                a = sp.best;
            }
        }
        if (again) {
            if (bound < a && !stopped()) {
                v = -search(c.own, c.opp, -a - 1, -a, false);
                bound = v;
                if (v > a && v < beta && !stopped()) {
                    std::lock_guard<std::mutex> lock(sp.lock);
                    sp.raise(v, c.square);
                }
            }
            if (bound >= a && bound < beta && !stopped())
                v = std::max(bound, -search(c.own, c.opp, -beta, -bound, false));
            std::lock_guard<std::mutex> lock(sp.lock);
            sp.researching = false;
        }
        if (stopped()) break;
        std::lock_guard<std::mutex> lock(sp.lock);
        sp.raise(v, c.square);
        if (v >= beta) sp.cutoff.store(true, std::memory_order_relaxed);
    }
    active = outer;
}

// The root's children after the eldest, taken in the root's order as solveRoot searches them
// alone: a null window above the best so far, then windows opening upward to the margin. The
// children are taken in order, so a child that ends with the best's margin is before the best
// child only when the best came after it was taken: it then takes the best's place, and of equal
// margins the first in the root's order is the best whatever the threads did. A child that
// reaches beta stops the children after it; those before it are searched on, as any of them may
// reach it too.
void EndgameSolver::Worker::workAtRoot(SplitPoint& sp) {
    SplitPoint* const outer = active;
    SplitPoint& guard = *rootGuard;
    guard.parent = &sp;
    const int beta = sp.beta;
    for (;;) {
        int k, t;
        {
            std::lock_guard<std::mutex> lock(sp.lock);
            if (sp.next >= sp.m) break;
            k = sp.next++;
            t = sp.best;
            guard.cutoff.store(false, std::memory_order_relaxed);
            sp.guardOf[size_t(k)] = &guard;
        }
        active = &guard;
        const Child& c = (*sp.child)[size_t(k)];
        ++nodes;
        const auto searchIn = [&](int lo, int top) {
            return -search(c.own, c.opp, -top, -lo, false);
        };
        int v = widenUpward(searchIn(t, t + 1), t, beta, searchIn, [&] { return stopped(); });
        const bool dropped = stopped();
        active = outer;
        if (ctx && !dropped) ctx->view.activityStep();
        std::lock_guard<std::mutex> lock(sp.lock);
        sp.guardOf[size_t(k)] = nullptr;
        if (dropped || v <= t) continue;
        v = std::min(v, beta);
        if (v > sp.best || (v == sp.best && k < sp.bestIndex)) {
            sp.best = v;
            sp.bestIndex = k;
        }
        if (sp.best >= beta) {
            sp.next = sp.m;
            for (int j = sp.bestIndex + 1; j < sp.m; ++j)
                if (SplitPoint* g = sp.guardOf[size_t(j)])
                    g->cutoff.store(true, std::memory_order_relaxed);
        }
    }
    active = outer;
}

// Under the solver's mutex_: back from a split point the worker was given.
void EndgameSolver::Worker::leave(SplitPoint& sp) {
    idle = true;
    solver->idle_.fetch_add(1, std::memory_order_relaxed);
    if (--sp.helpers == 0) sp.owner->wake.notify_one();
}

EndgameSolver::EndgameSolver(int threads, int tableBits)
    : threads_(threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()))),
      table_(newTable(size_t(1) << (tableBits - 1))),
      mask_((uint64_t{1} << tableBits) - 1) {
    for (int i = 0; i < threads_; ++i) {
        workers_.push_back(std::make_unique<Worker>());
        workers_.back()->solver = this;
    }
    for (int i = 1; i < threads_; ++i) helpers_.emplace_back([this, i] { helperLoop(i); });
}

EndgameSolver::~EndgameSolver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        for (auto& w : workers_) {
            w->aheadGuard->cutoff.store(true, std::memory_order_relaxed);
            w->wake.notify_one();
        }
    }
    for (std::thread& t : helpers_) t.join();
}

void EndgameSolver::FreeTable::operator()(Bucket* table) const {
    std::free(table);
}

size_t EndgameSolver::tableBytes() const {
    return size_t(mask_ + 1) / 2 * sizeof(Bucket);
}

void EndgameSolver::clearTable() {
    for (uint64_t i = 0; i <= mask_ / 2; ++i)
        for (Entry& e : table_[i].slot) {
            e.own.store(0, std::memory_order_relaxed);
            e.opp.store(0, std::memory_order_relaxed);
            e.data.store(0, std::memory_order_relaxed);
        }
}

// A helper waits until an owner gives it a split point, and goes back to waiting when it is done
// there.
void EndgameSolver::helperLoop(int id) {
    Worker& w = *workers_[size_t(id)];
    std::unique_lock<std::mutex> lock(mutex_);
    w.idle = true;
    idle_.fetch_add(1, std::memory_order_relaxed);
    const int mostSpeculators = (threads_ - 1) * MOST_SPECULATORS_PER_8 / 8;
    for (;;) {
        const auto aheadReady = [&] {
            return aheadNext_ < aheadCount_ && speculators_ < mostSpeculators;
        };
        w.wake.wait(lock, [&] { return quit_ || w.assigned || aheadReady(); });
        if (quit_ && !w.assigned) return;
        if (!w.assigned) {
            // A position of the look-ahead to test.
            w.idle = false;
            idle_.fetch_sub(1, std::memory_order_relaxed);
            ++speculators_;
            w.speculating = true;
            w.aheadOwn = ahead_[size_t(2 * aheadNext_)];
            w.aheadOpp = ahead_[size_t(2 * aheadNext_ + 1)];
            ++aheadNext_;
            const int beta = aheadBeta_;
            w.aheadGuard->cutoff.store(false, std::memory_order_relaxed);
            lock.unlock();
            w.speculate(w.aheadOwn, w.aheadOpp, beta);
            lock.lock();
            w.speculating = false;
            aheadNodes_ += w.nodes;
            w.nodes = 0;
            w.idle = true;
            idle_.fetch_add(1, std::memory_order_relaxed);
            if (--speculators_ == 0) aheadDone_.notify_all();
            continue;
        }
        SplitPoint* sp = w.assigned;
        w.assigned = nullptr;
        lock.unlock();
        w.workAt(*sp);
        lock.lock();
        w.leave(*sp);
    }
}

// The order in which solveRoot takes a root's children: by the ordering searches from
// DEEP_ORDER_FROM empty squares (deeper for an exact margin), by a short mobility search below.
void EndgameSolver::Worker::orderRoot(Bits own, Bits opp, int n, Children& root, int m,
                                      bool exact) {
    if (n >= DEEP_ORDER_FROM) {
        orderDeep(own, opp, n, root, 0, m, -64, 64, exact ? ROOT_ORDER_DEEPER : 0);
    } else {
        for (int k = 0; k < m; ++k)
            root[size_t(k)].key = shallow(root[size_t(k)].own, root[size_t(k)].opp, 3, -1000, 1000);
    }
    sortByKey(root, 0, m);
}

// A position of the look-ahead tested as solveRoot will search it for a result of at least beta:
// its children in solveRoot's order, each on a null window, until one shows it.
void EndgameSolver::Worker::speculate(Bits own, Bits opp, int beta) {
    active = aheadGuard.get();
    Children root;
    const int m = childrenOf(own, opp, legalMoves(own, opp), root);
    orderRoot(own, opp, 64 - std::popcount(own | opp), root, m, false);
    for (int k = 0; k < m && !stopped(); ++k) {
        ++nodes;
        const int v = -search(root[size_t(k)].own, root[size_t(k)].opp, -beta, 1 - beta, false);
        if (v >= beta) break;
    }
    active = nullptr;
}

void EndgameSolver::lookAhead(const Position* const* roots, int count, int beta) {
    std::unique_lock<std::mutex> lock(mutex_);
    aheadCount_ = aheadNext_ = 0;
    aheadBeta_ = beta;
    // A beta beyond the margins (no value known yet) asks nothing.
    if (!clockBetweenChildren_ && threads_ > 1 && beta > -64 && beta < 64) {
        for (int i = 0; i < count && aheadCount_ < 32; ++i) {
            const Position& p = *roots[i];
            if (p.emptyCount < fromEmpties_ || p.emptyCount > mostEmpties_) continue;
            const Bits own = colourBits(p.rows, p.sideToMove),
                       opp = colourBits(p.rows, opponent(p.sideToMove));
            if (!legalMoves(own, opp)) continue;
            bool taken = false;
            for (auto& w : workers_)
                taken |= w->speculating && w->aheadOwn == own && w->aheadOpp == opp;
            if (taken) continue;
            ahead_[size_t(2 * aheadCount_)] = own;
            ahead_[size_t(2 * aheadCount_ + 1)] = opp;
            ++aheadCount_;
        }
    }
    // Tests of positions no longer coming stop.
    for (auto& w : workers_) {
        if (!w->speculating) continue;
        bool coming = false;
        for (int i = 0; i < count && !coming; ++i)
            coming = colourBits(roots[i]->rows, roots[i]->sideToMove) == w->aheadOwn &&
                     colourBits(roots[i]->rows, opponent(roots[i]->sideToMove)) == w->aheadOpp;
        if (!coming) w->aheadGuard->cutoff.store(true, std::memory_order_relaxed);
    }
    for (auto& w : workers_)
        if (w->idle && !w->assigned) w->wake.notify_one();
    if (count == 0) aheadDone_.wait(lock, [&] { return speculators_ == 0; });
}

uint64_t EndgameSolver::takeNodes() {
    uint64_t sum = aheadNodes_;
    aheadNodes_ = 0;
    for (auto& w : workers_) {
        if (w->speculating) continue;
        sum += w->nodes;
        w->nodes = 0;
    }
    return sum;
}

// The main thread's part of a job: the stop cleared, and the clock read inside its searches
// (in headless runs only between the root's children).
EndgameSolver::Worker& EndgameSolver::startMain(SearchContext& ctx) {
    Worker& main = *workers_[0];
    jobOver_.store(false);
    main.ctx = clockBetweenChildren_ ? nullptr : &ctx;
    main.nextTick = main.nodes + TICK_NODES;
    return main;
}

int EndgameSolver::searchShared(SearchContext& ctx, Bits own, Bits opp, int alpha, int beta) {
    Worker& main = startMain(ctx);
    // Every split point is below this call: when it returns, the helpers are waiting again.
    const int v = main.search(own, opp, alpha, beta, false);
    main.ctx = nullptr;
    return v;
}

int EndgameSolver::solveBoards(SearchContext& ctx, Bits own, Bits opp, int alpha, int beta) {
    std::lock_guard<std::mutex> lock(rootMutex_);
    const int v = searchShared(ctx, own, opp, alpha, beta);
    std::lock_guard<std::mutex> counts(mutex_);
    ctx.nodes += takeNodes();
    return v;
}

int16_t EndgameSolver::solveRoot(SearchContext& ctx, const Position& position, int16_t& hint,
                                 int16_t& bestMove, int alpha, int beta) {
    std::lock_guard<std::mutex> lock(rootMutex_);
    const int side = position.sideToMove;
    const Bits own = colourBits(position.rows, side),
               opp = colourBits(position.rows, opponent(side));
    const Bits moves = legalMoves(own, opp);
    Children root;
    const int m = childrenOf(own, opp, moves, root);
    {
        // A fixed order, whatever the table holds: among equal margins the first is reported,
        // and the report does not depend on how the threads ran. The ordering searches stop
        // with the job, and the main thread reads the clock there as it does in its search.
        Worker& main = startMain(ctx);
        main.orderRoot(own, opp, position.emptyCount, root, m, alpha <= -64 && beta >= 64);
        main.ctx = nullptr;
    }
    // The margin in the window (lo, hi) as the contract puts it, and the first child in the
    // root's order that reaches it (-1: none above lo).
    const auto searchChildren = [&](int lo, int hi, int& bestIndex) {
        int best = lo;
        bestIndex = -1;
        for (int k = 0; k < m; ++k) {
            // After the eldest, the children are shared with the idle workers (not in headless
            // runs, whose clock readings must not depend on the threads).
            if (k == 1 && !clockBetweenChildren_ && position.emptyCount >= splitFrom_ && m > 2 &&
                idle_.load(std::memory_order_relaxed) > 0) {
                Worker& main = startMain(ctx);
                const bool shared = main.split(root, 1, m, lo, hi, best, bestIndex, true);
                main.ctx = nullptr;
                if (shared) {
                    ctx.clock.tick();
                    break;
                }
            }
            const Child& r = root[size_t(k)];
            ++workers_[0]->nodes;
            int v;
            if (k == 0) {
                v = -searchShared(ctx, r.own, r.opp, -hi, -best);
            } else {
                const auto searchIn = [&](int from, int top) {
                    return -searchShared(ctx, r.own, r.opp, -top, -from);
                };
                v = widenUpward(searchIn(best, best + 1), best, hi, searchIn,
                                [&] { return ctx.clock.stopRequest() != 0; });
            }
            ctx.clock.tick();
            ctx.view.activityStep();
            if (ctx.clock.stopRequest() != 0) break;
            if (v > best) {
                best = std::min(v, hi);
                bestIndex = k;
                if (best >= hi) break;
            }
        }
        return best;
    };
    // Below an open window's beta, whether the margin reaches beta at all is asked first, on a
    // null window: the answer is then beta and the first child that reaches it, as the full
    // window would give, without the exact margins of the children before it. Most of the
    // analysis's searches after its first end so.
    const bool askFirst = beta - alpha > 1 && beta > -64 && beta <= 64;
    int bestIndex = -1;
    int best = searchChildren(askFirst ? beta - 1 : alpha, beta, bestIndex);
    if (askFirst && best < beta && ctx.clock.stopRequest() == 0)
        best = searchChildren(alpha, beta, bestIndex);
    {
        std::lock_guard<std::mutex> counts(mutex_);
        ctx.nodes += takeNodes();
    }
    const int square = root[size_t(std::max(bestIndex, 0))].square;
    bestMove = int16_t(square);
    // The index of the square among the position's legal entries, as the plain search names
    // its children.
    int index = 0;
    for (int i = 0; i < position.emptyCount && i < 60; ++i) {
        if (!(position.empties[i] & LEGAL_FLAG)) continue;
        if ((position.empties[i] & SQUARE_MASK) == square) {
            hint = int16_t(index);
            break;
        }
        ++index;
    }
    return int16_t(best);
}

int16_t searchEndgameRootWith(SearchContext& ctx, Position& position, Position* scratch,
                              int16_t& hint, int16_t& bestMove, int alpha, int beta) {
    // A side to move without a move goes to the plain search: its result there is the
    // opponent's search, fail-soft at the low end, and the analysis uses that value as it is.
    if (ctx.solver && position.emptyCount >= ctx.solver->fromEmpties() &&
        position.emptyCount <= ctx.solver->mostEmpties() &&
        mobilityOf(position, position.sideToMove) != 0)
        return ctx.solver->solveRoot(ctx, position, hint, bestMove, alpha, beta);
    return searchEndgameRoot(ctx, position, scratch, hint, bestMove, alpha, beta);
}

EndgameSolver& programSolver(int threads) {
    static EndgameSolver solver(std::min(threads, MOST_SOLVER_THREADS));
    return solver;
}

}  // namespace kelpo
