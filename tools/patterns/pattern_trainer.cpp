// Fits the pattern evaluation's weights to the disc margins of recorded tournament games and
// writes them as "K5Schemi.Dat". Every position of every finished game is a sample, labelled from
// the side to move with its exact margin (our solver's) up to 18 empty squares and with the
// game's final margin above; every tenth game is held out for checking.
// Each stage is fitted alone, by conjugate gradients on the ridge-regularised least squares, on
// the positions of its own empty-square counts and two more either side. Single-threaded, in a
// fixed order: the same files give the same bytes.
//
//   kelpo-pattern-trainer --wthor DIR --out FILE [--ridge R] [--iterations N] [--exact N]
//                         [--jobs N] [--report]
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

struct GameCounts {
    long games = 0, unfinished = 0;
};

// The positions of one game with the side to move, each labelled with the final margin (the
// empty squares of a finished board go to the winner). A game that stops before its end gives
// nothing.
void addGame(const bookgen::MovePath& moves, bool heldOut, std::vector<Sample>& out,
             GameCounts& counts) {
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
    out.insert(out.end(), game.begin(), game.end());
}

bool loadGames(const fs::path& dir, std::vector<Sample>& samples, GameCounts& counts) {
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
            addGame(g, index++ % HOLD_OUT == HOLD_OUT - 1, samples, counts);
    }
    return true;
}

// The positions with at most `most` empty squares are labelled with their exact margin (the
// solver's, which gives the empty squares of a finished board to nobody), on `jobs` threads
// each with a solver of its own: exact values, so the same whatever the threads.
void labelExactly(std::vector<Sample>& samples, int most, int jobs) {
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&samples, most, jobs, j] {
            EndgameSolver solver(1, 20);
            NullSearchClock clock;
            NullAnalysisView view;
            for (std::size_t i = std::size_t(j); i < samples.size(); i += std::size_t(jobs)) {
                Sample& x = samples[i];
                if (x.empties > most) continue;
                SearchContext ctx(clock, view);
                x.target = int8_t(solver.solveBoards(ctx, x.own, x.opp, -64, 64));
            }
        });
    for (std::thread& t : workers) t.join();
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
                 "[--iterations N] [--exact N] [--jobs N] [--report]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path wthor, out;
    double ridge =
        32.0;  // held-out error at 20-31 empties: 16.2 discs with 4, 16.1 with 16, 16.1 with 32
    int iterations = 60;
    bool report = false;
    // Exact labels up to 18 empty squares: held-out error at 12-19 empty squares (against the
    // exact margins) 9.1 and 10.6 discs against 10.4 and 13.9 with exact labels up to 14 only;
    // the solver's tree on FFO #40-#49, one thread, 1.21 G nodes against 1.25 G with the games'
    // margins alone. Some 8 minutes on 4 threads.
    int exact = 18, jobs = 4;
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
            exact = std::atoi(v);
        else if (a == "--jobs")
            jobs = std::atoi(v);
        else
            return usage();
    }
    if (wthor.empty() || out.empty() || ridge < 0 || iterations < 1 || jobs < 1) return usage();

    // The games are checked with the move tables (the evaluation's edge values play no part).
    if (buildAllTables("/nonexistent") != 1) return 1;
    std::vector<Sample> samples;
    GameCounts counts;
    if (!loadGames(wthor, samples, counts)) {
        std::fprintf(stderr, "kelpo-pattern-trainer: no WTHOR game files read from %s\n",
                     wthor.string().c_str());
        return 1;
    }
    std::printf("%ld finished games (%ld unfinished left out), %zu positions\n", counts.games,
                counts.unfinished, samples.size());
    labelExactly(samples, exact, jobs);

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

    if (report) {
        // The held-out games, through the evaluation as the solver reads it.
        if (!setPatternWeights(file.data(), file.size())) return 1;
        std::printf("held out: empties  positions  rms(0)  rms(model)  mean |error|\n");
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
    }
    const WriteResult w = replaceFile(out, file);
    if (!w) {
        std::fprintf(stderr, "kelpo-pattern-trainer: %s: %s\n", out.string().c_str(),
                     w.message().c_str());
        return 1;
    }
    return 0;
}
