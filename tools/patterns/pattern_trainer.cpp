// Fits the pattern evaluation's weights to the disc margins of recorded tournament games and
// writes them as "K5Schemi.Dat". Every position of every finished game is a sample, labelled from
// the side to move with its exact margin (our solver's) up to 20 empty squares (--exact) and with
// the game's final margin above. Each exactly solved game position also gives the positions of
// its principal variation, and those from 14 empty squares on (--variants-from) give variants,
// each after 1-3 seeded random legal moves (--variants of them), solved and walked the same way.
// Every tenth game is held out for checking, with everything made from it.
// Each stage is fitted alone, by conjugate gradients on the ridge-regularised least squares, on
// the positions of its own empty-square counts and two more either side. The labelling runs on
// --jobs threads, a game to a thread, and the fit on one, in a fixed order: the same files give
// the same bytes whatever the threads.
//
//   kelpo-pattern-trainer --wthor DIR --out FILE [--ridge R] [--iterations N] [--exact N]
//                         [--variants N] [--variants-from N] [--seed N] [--games N] [--jobs N]
//                         [--samples FILE] [--report] [--compare FILE]
//
// --games N takes the first N finished games only; --samples keeps the labelled samples in a file
// (read again when made with the same options) to try fits without labelling again; --report
// prints the held-out error per empty-square band, --compare that of another weights file.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/bitboard.h"
#include "board/pattern_eval.h"
#include "board/square_flips.h"
#include "board/tables.h"
#include "book_builder.h"
#include "search/analysis_view.h"
#include "search/endgame_solver.h"
#include "search/search_clock.h"

namespace {

using namespace kelpo;
namespace fs = std::filesystem;

constexpr std::size_t MOST_WTHOR_BYTES = 64u << 20;
constexpr int HOLD_OUT = 10;  // every tenth game is kept for checking
constexpr int BLEND = 2;      // a stage also learns from this many empty-square counts either side

struct Sample {
    Bits own, opp;
    int8_t empties, target;  // target: the final margin for own
    bool heldOut;
};

// One game's positions are samples[first, first + count), in the order played.
struct GameSpan {
    std::size_t first, count;
};

struct GameCounts {
    long games = 0, unfinished = 0;
};

// The positions of one game with the side to move, each labelled with the final margin (the
// empty squares of a finished board go to the winner). A game that stops before its end gives
// nothing.
void addGame(const bookgen::MovePath& moves, bool heldOut, std::vector<Sample>& out,
             std::vector<GameSpan>& spans, GameCounts& counts) {
    Bits own = 0x0000000810000000ull, opp = 0x0000001008000000ull;  // black to move
    bool black = true;
    std::vector<Sample> game;
    std::vector<bool> blackToMove;
    for (int16_t s : moves) {
        if (!(legalMoves(own, opp) & squareBit(s))) {  // a pass
            std::swap(own, opp);
            black = !black;
        }
        const Bits f = detail::solverFlips(s, own, opp);
        own |= f | squareBit(s);
        opp &= ~f;
        std::swap(own, opp);
        black = !black;
        if (!legalMoves(own, opp)) {
            if (!legalMoves(opp, own)) break;
            std::swap(own, opp);
            black = !black;
        }
        game.push_back({own, opp, int8_t(64 - std::popcount(own | opp)), 0, heldOut});
        blackToMove.push_back(black);
    }
    if (legalMoves(own, opp) || legalMoves(opp, own)) {
        ++counts.unfinished;
        return;
    }
    int margin = std::popcount(own) - std::popcount(opp);
    const int empty = 64 - std::popcount(own | opp);
    margin += margin > 0 ? empty : margin < 0 ? -empty : 0;
    if (!black) margin = -margin;  // for black
    for (std::size_t k = 0; k < game.size(); ++k)
        game[k].target = int8_t(blackToMove[k] ? margin : -margin);
    ++counts.games;
    spans.push_back({out.size(), game.size()});
    out.insert(out.end(), game.begin(), game.end());
}

bool loadGames(const fs::path& dir, std::vector<Sample>& samples, std::vector<GameSpan>& spans,
               GameCounts& counts) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string ext = e.path().extension().string();
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".wtb") files.push_back(e.path());
    }
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    long index = 0;
    for (const fs::path& f : files) {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(f, bytes, MOST_WTHOR_BYTES)) return false;
        for (const bookgen::MovePath& g : bookgen::readWthorGames(bytes))
            addGame(g, index++ % HOLD_OUT == HOLD_OUT - 1, samples, spans, counts);
    }
    return true;
}

// The exact margin of own to move (the solver's, which gives the empty squares of a finished
// board to nobody).
int solveExactly(EndgameSolver& solver, Bits own, Bits opp, int alpha, int beta) {
    if (!legalMoves(own, opp) && !legalMoves(opp, own))
        return std::popcount(own) - std::popcount(opp);
    NullSearchClock clock;
    NullAnalysisView view;
    SearchContext ctx(clock, view);
    return solver.solveBoards(ctx, own, opp, alpha, beta);
}

// Solves a position whose side to move has a move and labels every position of its principal
// variation down to the end of the game (those whose side to move has a move) with the same
// margin, from each side to move. Along the line the first move in square order that keeps the
// margin is taken, so the line does not depend on what the solver's table held. The table left
// by the solve makes the walk cheap. The position itself comes first; its margin is returned.
int labelLine(EndgameSolver& solver, Bits own, Bits opp, bool heldOut, std::vector<Sample>& out) {
    int v = solveExactly(solver, own, opp, -64, 64);
    const int root = v;
    for (;;) {
        out.push_back({own, opp, int8_t(64 - std::popcount(own | opp)), int8_t(v), heldOut});
        Bits moves = legalMoves(own, opp);
        Bits nextOwn = 0, nextOpp = 0;
        for (; moves; moves &= moves - 1) {
            const int s = std::countr_zero(moves);
            const Bits f = detail::solverFlips(s, own, opp);
            const Bits childOwn = opp & ~f, childOpp = own | f | squareBit(s);
            if (solveExactly(solver, childOwn, childOpp, -v - 1, -v + 1) == -v) {
                nextOwn = childOwn;
                nextOpp = childOpp;
                break;
            }
        }
        if (!moves) break;  // cannot happen: some move keeps the margin
        own = nextOwn;
        opp = nextOpp;
        v = -v;
        if (!legalMoves(own, opp)) {
            if (!legalMoves(opp, own)) break;
            std::swap(own, opp);
            v = -v;
        }
    }
    return root;
}

// A small seeded generator (splitmix64) for the variants.
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// Where the exact labels come from. Measured on 100-200 games, one thread, CPU seconds a game:
// solving up to 18 empty squares 0.10 s (63 positions added), up to 20 0.45 s (82), up to 22
// 2.6 s (102); up to 20 with one variant from 16 0.56 s (149), two 0.63 s (214); up to 19 with
// two from 14 0.30 s (215); up to 18 with three from 12 0.17 s (282). The default: some 30
// minutes on 8 threads for all the games.
struct LabelPlan {
    int exact = 20;         // game positions with at most this many empty squares are solved
    int variantsFrom = 14;  // and those from here to `exact` also give variants:
    int variants = 2;       // this many, each after 1-3 random legal moves
    uint64_t seed = 24;
    int jobs = 8;
};

// Every game position with at most plan.exact empty squares gets its exact margin, and its
// principal variation and those of its variants are added as samples. Each game is labelled by
// one worker (one single-threaded solver each, its table kept from one position of the game to
// the next), and the added samples are put together in game order: the same whatever the threads.
std::vector<std::vector<Sample>> labelExactly(std::vector<Sample>& samples,
                                              const std::vector<GameSpan>& games,
                                              const LabelPlan& plan) {
    std::vector<std::vector<Sample>> added(games.size());
    std::atomic<std::size_t> nextGame{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < plan.jobs; ++j)
        workers.emplace_back([&] {
            EndgameSolver solver(1, 20);
            std::vector<Sample> line;
            for (std::size_t g; (g = nextGame.fetch_add(1)) < games.size();) {
                Random random{plan.seed * 0x100000001B3ull + g};
                for (std::size_t i = games[g].first; i < games[g].first + games[g].count; ++i) {
                    Sample& x = samples[i];
                    if (x.empties > plan.exact) continue;
                    line.clear();
                    x.target = int8_t(labelLine(solver, x.own, x.opp, x.heldOut, line));
                    added[g].insert(added[g].end(), line.begin() + 1, line.end());
                    if (x.empties < plan.variantsFrom) continue;
                    for (int k = 0; k < plan.variants; ++k) {
                        Bits own = x.own, opp = x.opp;
                        const int plies = 1 + int(random.next() % 3);
                        bool over = false;
                        for (int p = 0; p < plies && !over; ++p) {
                            Bits moves = legalMoves(own, opp);
                            for (uint64_t r = random.next() % uint64_t(std::popcount(moves)); r;
                                 --r)
                                moves &= moves - 1;
                            const int s = std::countr_zero(moves);
                            const Bits f = detail::solverFlips(s, own, opp);
                            const Bits nextOwn = opp & ~f;
                            opp = own | f | squareBit(s);
                            own = nextOwn;
                            if (!legalMoves(own, opp)) {
                                std::swap(own, opp);
                                over = !legalMoves(own, opp);
                            }
                        }
                        if (!over) labelLine(solver, own, opp, x.heldOut, added[g]);
                    }
                }
            }
        });
    for (std::thread& t : workers) t.join();
    return added;
}

bool samePosition(const Sample& a, const Sample& b) {
    return a.own == b.own && a.opp == b.opp;
}
bool positionBefore(const Sample& a, const Sample& b) {
    return a.own != b.own ? a.own < b.own : a.opp < b.opp;
}

// The added samples of every game, each position once and none that is already one of its game's
// positions, in game order.
std::vector<Sample> distinctAdded(std::vector<std::vector<Sample>>& added,
                                  const std::vector<Sample>& samples,
                                  const std::vector<GameSpan>& games) {
    std::vector<Sample> all, played;
    for (std::size_t g = 0; g < games.size(); ++g) {
        std::vector<Sample>& a = added[g];
        std::sort(a.begin(), a.end(), positionBefore);
        a.erase(std::unique(a.begin(), a.end(), samePosition), a.end());
        played.assign(samples.begin() + std::ptrdiff_t(games[g].first),
                      samples.begin() + std::ptrdiff_t(games[g].first + games[g].count));
        std::sort(played.begin(), played.end(), positionBefore);
        for (const Sample& x : a)
            if (!std::binary_search(played.begin(), played.end(), x, positionBefore))
                all.push_back(x);
    }
    return all;
}

// One stage's samples as weight numbers (mirror images merged) and the mobility difference.
struct Rows {
    std::vector<uint32_t> feature;  // PATTERN_INSTANCES a row
    std::vector<double> mobility, target;
};

Rows rowsOf(const std::vector<Sample>& samples, int lo, int hi, bool heldOut) {
    Rows r;
    PatternFeatures f;
    for (const Sample& s : samples) {
        if (s.heldOut != heldOut || s.empties < lo || s.empties > hi) continue;
        patternFeatures(s.own, s.opp, f);
        for (uint32_t x : f) r.feature.push_back(patternCanonical(x));
        r.mobility.push_back(double(std::popcount(legalMoves(s.own, s.opp))) -
                             std::popcount(legalMoves(s.opp, s.own)));
        r.target.push_back(s.target);
    }
    return r;
}

// q = (A'A + ridge) p over the rows: weight 0 the bias, 1 the mobility (neither regularised).
void normalProduct(const Rows& r, const std::vector<double>& p, double ridge,
                   std::vector<double>& q) {
    std::fill(q.begin(), q.end(), 0.0);
    const std::size_t n = r.target.size();
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t* f = &r.feature[i * PATTERN_INSTANCES];
        double t = p[0] + p[1] * r.mobility[i];
        for (int j = 0; j < PATTERN_INSTANCES; ++j) t += p[f[j]];
        q[0] += t;
        q[1] += t * r.mobility[i];
        for (int j = 0; j < PATTERN_INSTANCES; ++j) q[f[j]] += t;
    }
    for (std::size_t k = 2; k < q.size(); ++k) q[k] += ridge * p[k];
}

std::vector<double> fit(const Rows& r, double ridge, int iterations) {
    const std::size_t dim = PATTERN_STAGE_WEIGHTS;
    std::vector<double> x(dim, 0.0), res(dim, 0.0), p, q(dim);
    for (std::size_t i = 0; i < r.target.size(); ++i) {
        res[0] += r.target[i];
        res[1] += r.target[i] * r.mobility[i];
        for (int j = 0; j < PATTERN_INSTANCES; ++j)
            res[r.feature[i * PATTERN_INSTANCES + j]] += r.target[i];
    }
    p = res;
    double rr = 0;
    for (double v : res) rr += v * v;
    for (int it = 0; it < iterations && rr > 1e-12; ++it) {
        normalProduct(r, p, ridge, q);
        double pq = 0;
        for (std::size_t k = 0; k < dim; ++k) pq += p[k] * q[k];
        const double a = rr / pq;
        double next = 0;
        for (std::size_t k = 0; k < dim; ++k) {
            x[k] += a * p[k];
            res[k] -= a * q[k];
            next += res[k] * res[k];
        }
        const double b = next / rr;
        rr = next;
        for (std::size_t k = 0; k < dim; ++k) p[k] = res[k] + b * p[k];
    }
    return x;
}

int usage() {
    std::fprintf(stderr,
                 "usage: kelpo-pattern-trainer --wthor DIR --out FILE [--ridge R] "
                 "[--iterations N] [--exact N] [--variants N] [--variants-from N] [--seed N] "
                 "[--games N] [--jobs N] [--samples FILE] [--report] [--compare FILE]\n");
    return 2;
}

// The labelled samples, kept between runs to try fits without labelling again (never shipped):
// a header with the plan they were made with, then 19 bytes a sample.
constexpr char SAMPLES_MAGIC[8] = {'K', '5', 'S', 'A', 'M', 'P', 'L', 'E'};
constexpr std::size_t SAMPLE_BYTES = 19, SAMPLES_HEADER = 8 + 5 * 8;
constexpr std::size_t MOST_SAMPLES_BYTES = std::size_t(4) << 30;

std::vector<uint64_t> planWords(const LabelPlan& plan, long games) {
    return {uint64_t(plan.exact), uint64_t(plan.variantsFrom), uint64_t(plan.variants), plan.seed,
            uint64_t(games)};
}

std::vector<uint8_t> samplesFile(const std::vector<Sample>& samples, const LabelPlan& plan,
                                 long games) {
    std::vector<uint8_t> b(SAMPLES_MAGIC, SAMPLES_MAGIC + 8);
    auto put = [&b](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    for (uint64_t w : planWords(plan, games)) put(w, 8);
    for (const Sample& x : samples) {
        put(x.own, 8);
        put(x.opp, 8);
        put(uint8_t(x.empties), 1);
        put(uint8_t(x.target), 1);
        put(x.heldOut, 1);
    }
    return b;
}

// False when the file is missing or was made otherwise (it is then made again).
bool readSamples(const fs::path& path, const LabelPlan& plan, long games,
                 std::vector<Sample>& samples) {
    std::vector<uint8_t> b;
    if (!readWholeFile(path, b, MOST_SAMPLES_BYTES) || b.size() < SAMPLES_HEADER ||
        (b.size() - SAMPLES_HEADER) % SAMPLE_BYTES != 0 ||
        !std::equal(SAMPLES_MAGIC, SAMPLES_MAGIC + 8, b.begin()))
        return false;
    auto get = [&b](std::size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + std::size_t(i)];
        return v;
    };
    const std::vector<uint64_t> words = planWords(plan, games);
    for (std::size_t k = 0; k < words.size(); ++k)
        if (get(8 + 8 * k, 8) != words[k]) return false;
    samples.clear();
    for (std::size_t at = SAMPLES_HEADER; at < b.size(); at += SAMPLE_BYTES) {
        const Bits own = get(at, 8), opp = get(at + 8, 8);
        if (own & opp) return false;
        samples.push_back(
            {own, opp, int8_t(get(at + 16, 1)), int8_t(get(at + 17, 1)), get(at + 18, 1) != 0});
    }
    return true;
}

// The held-out error of a weights file per band of four empty-square counts.
bool reportError(const std::vector<uint8_t>& file, const std::vector<Sample>& samples,
                 const char* name) {
    if (!setPatternWeights(file.data(), file.size())) return false;
    std::printf("held out (%s): empties  positions  rms(0)  rms(model)  mean |error|\n", name);
    for (int lo = 0; lo <= 60; lo += 4) {
        double zero = 0, model = 0, absolute = 0;
        long n = 0;
        for (const Sample& x : samples) {
            if (!x.heldOut || x.empties < lo || x.empties > lo + 3) continue;
            const double e = double(patternValue(x.own, x.opp)) / PATTERN_UNIT - x.target;
            zero += double(x.target) * x.target;
            model += e * e;
            absolute += std::fabs(e);
            ++n;
        }
        if (n)
            std::printf("          %2d-%2d  %9ld  %6.2f  %10.2f  %12.2f\n", lo, lo + 3, n,
                        std::sqrt(zero / double(n)), std::sqrt(model / double(n)),
                        absolute / double(n));
    }
    releasePatternWeights();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path wthor, out, samplesPath, compare;
    // Held-out error at 12-15 and 16-19 empty squares, discs: 8.59 and 8.96 with ridge 4, 8, 16
    // or 32 alike after 60 iterations; 8.42 and 8.83 after 150 (ridge 8 or 32). At 20-23 and
    // 24-27 (mostly the games' margins) ridge 32 is the best by a little: 13.73 and 16.06.
    double ridge = 32.0;
    int iterations = 150;
    bool report = false;
    long mostGames = -1;
    LabelPlan plan;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--report") {
            report = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        if (a == "--wthor")
            wthor = v;
        else if (a == "--out")
            out = v;
        else if (a == "--ridge")
            ridge = std::atof(v);
        else if (a == "--iterations")
            iterations = std::atoi(v);
        else if (a == "--exact")
            plan.exact = std::atoi(v);
        else if (a == "--variants")
            plan.variants = std::atoi(v);
        else if (a == "--variants-from")
            plan.variantsFrom = std::atoi(v);
        else if (a == "--seed")
            plan.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--games")
            mostGames = std::atol(v);
        else if (a == "--jobs")
            plan.jobs = std::atoi(v);
        else if (a == "--samples")
            samplesPath = v;
        else if (a == "--compare")
            compare = v;
        else
            return usage();
    }
    if (wthor.empty() || out.empty() || ridge < 0 || iterations < 1 || plan.jobs < 1 ||
        plan.exact > 60 || plan.variants < 0)
        return usage();

    // The games are checked with the move tables (the evaluation's edge values play no part).
    if (buildAllTables("/nonexistent") != 1) return 1;
    std::vector<Sample> samples;
    std::vector<GameSpan> games;
    GameCounts counts;
    if (!loadGames(wthor, samples, games, counts)) {
        std::fprintf(stderr, "kelpo-pattern-trainer: no WTHOR game files read from %s\n",
                     wthor.string().c_str());
        return 1;
    }
    if (mostGames >= 0 && std::size_t(mostGames) < games.size()) {
        games.resize(std::size_t(mostGames));
        samples.resize(games.empty() ? 0 : games.back().first + games.back().count);
    }
    std::printf("%zu finished games (%ld unfinished left out), %zu positions\n", games.size(),
                counts.unfinished, samples.size());
    if (samplesPath.empty() || !readSamples(samplesPath, plan, long(games.size()), samples)) {
        const auto wall = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        std::vector<std::vector<Sample>> added = labelExactly(samples, games, plan);
        const std::vector<Sample> more = distinctAdded(added, samples, games);
        samples.insert(samples.end(), more.begin(), more.end());
        std::printf("labelled: %zu positions more, %.0f s (%.0f s of CPU)\n", more.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                    double(std::clock() - cpu) / CLOCKS_PER_SEC);
        if (!samplesPath.empty()) {
            const WriteResult w =
                replaceFile(samplesPath, samplesFile(samples, plan, long(games.size())));
            if (!w)
                std::fprintf(stderr, "kelpo-pattern-trainer: %s: %s\n",
                             samplesPath.string().c_str(), w.message().c_str());
        }
    }
    long exactCount = 0;
    for (const Sample& x : samples) exactCount += x.empties <= plan.exact;
    std::printf("%zu positions, %ld of them with exact margins\n", samples.size(), exactCount);

    std::vector<int16_t> weights(std::size_t(PATTERN_STAGE_WEIGHTS) * PATTERN_STAGES);
    for (int s = 0; s < PATTERN_STAGES; ++s) {
        const int lo = PATTERN_FIRST_EMPTIES + PATTERN_STAGE_WIDTH * s;
        const int hi = lo + PATTERN_STAGE_WIDTH - 1;
        const Rows train = rowsOf(samples, s == 0 ? 0 : lo - BLEND,
                                  s == PATTERN_STAGES - 1 ? 60 : hi + BLEND, false);
        const std::vector<double> x = fit(train, ridge, iterations);
        const std::size_t base = std::size_t(PATTERN_STAGE_WEIGHTS) * s;
        for (uint32_t k = 0; k < PATTERN_STAGE_WEIGHTS; ++k) {
            const double w = x[k < 2 ? k : patternCanonical(k)] * PATTERN_UNIT;
            weights[base + k] = int16_t(std::lround(std::clamp(w, -32767.0, 32767.0)));
        }
        std::printf("stage %d (%d-%d empties): %zu training positions\n", s, lo, hi,
                    train.target.size());
    }
    const std::vector<uint8_t> file = patternFile(weights);

    // The held-out games, through the evaluation as the solver reads it.
    if (report && !reportError(file, samples, "these weights")) return 1;
    if (!compare.empty()) {
        std::vector<uint8_t> other;
        if (!readWholeFile(compare, other, PATTERN_FILE_BYTES) ||
            !reportError(other, samples, compare.string().c_str())) {
            std::fprintf(stderr, "kelpo-pattern-trainer: %s: not a weights file\n",
                         compare.string().c_str());
            return 1;
        }
    }
    const WriteResult w = replaceFile(out, file);
    if (!w) {
        std::fprintf(stderr, "kelpo-pattern-trainer: %s: %s\n", out.string().c_str(),
                     w.message().c_str());
        return 1;
    }
    return 0;
}
