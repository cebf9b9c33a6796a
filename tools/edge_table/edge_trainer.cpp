// Fits the 65,536 edge values to the outcome of recorded tournament games and writes them as
// "K5Bordi.Dat". The rest of the evaluation is fixed, so the fit asks one question: which edge
// values make the whole evaluation, scaled by one free factor, predict the final disc margin
// best. Single-threaded and free of randomness: the same files give the same bytes.
//
//   kelpo-edge-trainer --wthor DIR --out FILE [--report]
//   kelpo-edge-trainer --wthor DIR --check FILE   (held-out error of an existing table)
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/evaluation.h"
#include "board/move.h"
#include "board/position_helpers.h"
#include "board/tables.h"

namespace {

using namespace kelpo;
namespace fs = std::filesystem;

constexpr int TABLE_SIZE = 65536;
constexpr int MIN_EMPTIES = 8;   // deepest midgame leaves of a level-8 search near the endgame
constexpr int MAX_EMPTIES = 52;  // the first moves carry no edge information worth fitting
constexpr int HOLD_OUT = 10;     // every tenth game is kept for checking
constexpr int P_EPOCHS = 60;
constexpr double P_RIDGE = 8.0;  // pulls rarely seen lines toward the per-square model
constexpr double P_STEP = 0.5;

struct Sample {
    uint16_t words[4];
    float weight;  // (n - 2) / 32: how much one edge unit moves the value at this depth
    float base;    // the value with every edge value 0
    float target;  // final margin in discs for the side to move
    bool heldOut;
};

uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A WTHOR move byte is 10 * row + column, both from 1; 0 ends a short game.
int wthorSquare(uint8_t b) {
    const int r = b / 10 - 1, c = b % 10 - 1;
    if (r < 0 || r > 7 || c < 0 || c > 7) return -1;
    return 8 * r + c;
}

struct GameStats {
    long games = 0, skipped = 0, samples = 0;
};

// Replays one 68-byte record and appends a sample per position in the fitted range. Returns
// false for a record whose moves are not legal.
bool addGame(const uint8_t* rec, int theoryDepth, bool heldOut, std::vector<Sample>& out,
             PositionStack& stack) {
    const int realBlack = rec[6], theoryBlack = rec[7];
    Position* p = &stack[0];
    setStartRows(*p);
    p->sideToMove = BLACK;
    rebuildPosition(*p);
    std::vector<Sample> game;
    bool finished = false;
    for (int i = 0; i < 60; ++i) {
        const int s = wthorSquare(rec[8 + i]);
        if (s < 0) break;
        if (mobilityOf(*p, p->sideToMove) == 0) {
            p->sideToMove = uint8_t(opponent(p->sideToMove));
            markLegalMoves(*p, p->sideToMove);
        }
        Position* next = p + 1;
        if (!playSquare(*p, *next, s)) return false;
        const int n = next->emptyCount;
        if (n >= MIN_EMPTIES && n <= MAX_EMPTIES) {
            const int tomove = next->sideToMove, mover = opponent(tomove);
            const Bits moverBits = colourBits(next->rows, mover);
            const Bits tomoveBits = colourBits(next->rows, tomove);
            const EdgeWords e =
                edgeWordsFor(moverBits, tomoveBits, legalMoves(tomoveBits, moverBits));
            Sample smp{};
            smp.words[0] = e.top;
            smp.words[1] = e.bottom;
            smp.words[2] = e.left;
            smp.words[3] = e.right;
            smp.weight = float(n - 2) / 32.0f;
            smp.base = float(next->value);
            // Before the depth of the perfect-play score that score is the cleaner target; after
            // it only the game's own result is known.
            const int black = (theoryDepth > 0 && n >= theoryDepth) ? theoryBlack : realBlack;
            const float margin = float(2 * black - 64);
            smp.target = tomove == BLACK ? margin : -margin;
            smp.heldOut = heldOut;
            game.push_back(smp);
        }
        // Copy back to entry 0 so the replay never walks up the stack.
        stack[0] = *next;
        p = &stack[0];
        if (mobilityOf(*p, p->sideToMove) == 0) {
            markLegalMoves(*p, opponent(p->sideToMove));
            if (mobilityOf(*p, opponent(p->sideToMove)) == 0) finished = true;
            markLegalMoves(*p, p->sideToMove);
        }
    }
    // A game that stops early was decided off the board: its real score says nothing about the
    // positions after the perfect-play depth.
    if (!finished) {
        std::erase_if(game, [&](const Sample& x) {
            const long n = std::lround(x.weight * 32) + 2;
            return theoryDepth <= 0 || n < theoryDepth;
        });
    }
    out.insert(out.end(), game.begin(), game.end());
    return true;
}

bool loadGames(const fs::path& dir, std::vector<Sample>& samples, GameStats& stats) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string ext = entry.path().extension().string();
        for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (ext == ".wtb") files.push_back(entry.path());
    }
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    auto stack = std::make_unique<PositionStack>();
    long index = 0;
    for (const auto& f : files) {
        const std::vector<uint8_t> bytes = readFile(f);
        if (bytes.size() < 16) continue;
        const uint32_t count = readLe32(bytes.data() + 4);
        const int boardSize = bytes[12];
        if (boardSize != 0 && boardSize != 8) continue;
        const int theoryDepth = bytes[14];
        const std::size_t avail = (bytes.size() - 16) / 68;
        const std::size_t n = std::min<std::size_t>(count, avail);
        for (std::size_t g = 0; g < n; ++g, ++index) {
            const bool held = index % HOLD_OUT == 0;
            if (addGame(bytes.data() + 16 + 68 * g, theoryDepth, held, samples, *stack))
                ++stats.games;
            else
                ++stats.skipped;
        }
        std::printf("read %s: %zu games\n", f.filename().string().c_str(), n);
    }
    stats.samples = long(samples.size());
    return true;
}

uint8_t reverseByte(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}
// A line read from its other end is the same line: both words share one value.
uint16_t canonical(uint16_t w) {
    const uint16_t r = uint16_t(reverseByte(uint8_t(w >> 8)) << 8 | reverseByte(uint8_t(w)));
    return std::min(w, r);
}
// State of square i of a line: 0 empty, 1 own disc, 2 opponent's disc, 3 playable empty.
int squareState(uint16_t w, int i) {
    return ((w >> i) & 1) | (((w >> (8 + i)) & 1) << 1);
}
int squareClass(int i) {
    return std::min(i, 7 - i);
}  // a..d, mirrored

// The model: target = c + k * base + weight * sum over the four lines of line(w), with
// line(w) = P[canonical(w)] + sum of S[class][state] over the eight squares. The table is
// line(w) / k, so that the evaluation itself carries the fitted weights.
struct Model {
    double c = 0, k = 0;
    std::array<std::array<double, 4>, 4> s{};
    std::vector<double> p = std::vector<double>(TABLE_SIZE, 0.0);
    std::vector<double> line = std::vector<double>(TABLE_SIZE, 0.0);  // in discs

    void refreshLines() {
        for (int w = 0; w < TABLE_SIZE; ++w) {
            double v = p[canonical(uint16_t(w))];
            for (int i = 0; i < 8; ++i) v += s[squareClass(i)][squareState(uint16_t(w), i)];
            // A table entry holds a signed byte: keep the fitted line inside what it can say.
            const double limit = 127.0 * k;
            line[w] = std::clamp(v, -std::fabs(limit), std::fabs(limit));
        }
    }
    double predict(const Sample& x) const {
        double e = 0;
        for (uint16_t w : x.words) e += line[w];
        return c + k * x.base + x.weight * e;
    }
};

// Solves A x = b in place by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t piv = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
        std::swap(a[col], a[piv]);
        std::swap(b[col], b[piv]);
        const double d = a[col][col];
        if (std::fabs(d) < 1e-12) continue;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / d;
            if (f == 0) continue;
            for (std::size_t c2 = col; c2 < n; ++c2) a[r][c2] -= f * a[col][c2];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = std::fabs(a[i][i]) < 1e-12 ? 0 : b[i] / a[i][i];
    return x;
}

// Exact least squares for the intercept, the scale and the per-square values, with the line
// patterns held at their current values.
void fitSmall(Model& m, const std::vector<Sample>& data, bool withSquares) {
    const std::size_t n = withSquares ? 2 + 16 : 2;
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0), x(n);
    for (const Sample& smp : data) {
        if (smp.heldOut) continue;
        std::fill(x.begin(), x.end(), 0.0);
        x[0] = 1;
        x[1] = smp.base;
        double fixed = 0;
        for (uint16_t w : smp.words) {
            fixed += smp.weight * m.p[canonical(w)];
            if (withSquares)
                for (int i = 0; i < 8; ++i)
                    x[2 + 4 * squareClass(i) + squareState(w, i)] += smp.weight;
            else
                fixed += smp.weight * (m.line[w] - m.p[canonical(w)]);
        }
        const double y = smp.target - fixed;
        for (std::size_t i = 0; i < n; ++i) {
            if (x[i] == 0) continue;
            b[i] += x[i] * y;
            for (std::size_t j = 0; j < n; ++j) a[i][j] += x[i] * x[j];
        }
    }
    // Each square is in exactly one state, so the state values are fixed only up to a shift:
    // a small ridge picks the smallest.
    for (std::size_t i = 2; i < n; ++i) a[i][i] += 1e-3;
    const std::vector<double> r = solve(a, b);
    m.c = r[0];
    m.k = r[1];
    if (withSquares)
        for (int cl = 0; cl < 4; ++cl)
            for (int st = 0; st < 4; ++st) m.s[cl][st] = r[2 + 4 * cl + st];
}

struct Errors {
    double trainRmse, testRmse, testSignAgree;
};

Errors measure(const Model& m, const std::vector<Sample>& data) {
    double se[2] = {0, 0}, agree = 0, cnt[2] = {0, 0};
    for (const Sample& smp : data) {
        const double pr = m.predict(smp), d = smp.target - pr;
        const int h = smp.heldOut ? 1 : 0;
        se[h] += d * d;
        cnt[h] += 1;
        if (h && smp.target != 0) agree += ((pr > 0) == (smp.target > 0)) ? 1 : 0;
    }
    long decided = 0;
    for (const Sample& smp : data) decided += (smp.heldOut && smp.target != 0) ? 1 : 0;
    return {std::sqrt(se[0] / std::max(1.0, cnt[0])), std::sqrt(se[1] / std::max(1.0, cnt[1])),
            agree / double(std::max(1L, decided))};
}

// Ridge steps on the line patterns, each scaled by how often its pattern was seen (a Jacobi
// step: the four lines of a sample rarely share a pattern).
void fitPatterns(Model& m, const std::vector<Sample>& data) {
    std::vector<double> g(TABLE_SIZE), h(TABLE_SIZE);
    for (int epoch = 0; epoch < P_EPOCHS; ++epoch) {
        std::fill(g.begin(), g.end(), 0.0);
        std::fill(h.begin(), h.end(), 0.0);
        for (const Sample& smp : data) {
            if (smp.heldOut) continue;
            const double r = smp.target - m.predict(smp);
            for (uint16_t w : smp.words) {
                const uint16_t cw = canonical(w);
                g[cw] += r * smp.weight;
                h[cw] += double(smp.weight) * smp.weight;
            }
        }
        for (int w = 0; w < TABLE_SIZE; ++w) {
            if (h[w] == 0 && m.p[w] == 0) continue;
            m.p[w] += P_STEP * (g[w] - P_RIDGE * m.p[w]) / (h[w] + P_RIDGE);
        }
        m.refreshLines();
        fitSmall(m, data, false);
        m.refreshLines();
    }
}

std::vector<uint8_t> tableOf(const Model& m) {
    std::vector<uint8_t> t(TABLE_SIZE);
    for (int w = 0; w < TABLE_SIZE; ++w) {
        const long v = std::lround(m.line[w] / m.k);
        t[w] = uint8_t(int8_t(std::clamp(v, -128L, 127L)));
    }
    return t;
}

// Recomputes every sample's base value with `table` loaded, for checking a finished table
// through the evaluation itself rather than through the model.
double heldOutRmseWithTable(const std::vector<uint8_t>& table, const std::vector<Sample>& data,
                            double& scale) {
    const int8_t* t = reinterpret_cast<const int8_t*>(table.data());
    // value(table) = base + ((n - 2) * (sum - 10)) >> 5 - ((n - 2) * -10) >> 5
    auto value = [&](const Sample& s) {
        const int n = int(std::lround(s.weight * 32)) + 2;
        int sum = -10;
        for (uint16_t w : s.words) sum += t[w];
        return double(s.base) - double(((n - 2) * -10) >> 5) + double(((n - 2) * sum) >> 5);
    };
    double sxy = 0, sxx = 0, sx = 0, sy = 0, cnt = 0;
    for (const Sample& s : data) {
        if (s.heldOut) continue;
        const double v = value(s);
        sxy += v * s.target;
        sxx += v * v;
        sx += v;
        sy += s.target;
        cnt += 1;
    }
    const double k = (cnt * sxy - sx * sy) / (cnt * sxx - sx * sx);
    const double c = (sy - k * sx) / cnt;
    scale = k;
    double se = 0, n2 = 0;
    for (const Sample& s : data) {
        if (!s.heldOut) continue;
        const double d = s.target - (c + k * value(s));
        se += d * d;
        n2 += 1;
    }
    return std::sqrt(se / std::max(1.0, n2));
}

int usage() {
    std::fprintf(stderr, "usage: kelpo-edge-trainer --wthor DIR (--out FILE | --check FILE)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path wthor, out, check;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--wthor")
            wthor = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--check")
            check = argv[i + 1];
        else
            return usage();
    }
    if (argc % 2 == 0 || wthor.empty() || (out.empty() == check.empty())) return usage();

    if (!buildAllTables("/nonexistent")) return 1;
    std::vector<uint8_t> zeros(TABLE_SIZE, 0);
    setEdgeValues(zeros.data(), zeros.size());

    std::vector<Sample> data;
    GameStats stats;
    if (!loadGames(wthor, data, stats)) {
        std::fprintf(stderr, "kelpo-edge-trainer: no .wtb files in %s\n", wthor.string().c_str());
        return 2;
    }
    long held = 0;
    for (const Sample& s : data) held += s.heldOut ? 1 : 0;
    std::printf("games %ld (skipped %ld), positions %ld (held out %ld)\n", stats.games,
                stats.skipped, stats.samples, held);

    double scale = 0;
    const double zeroRmse = heldOutRmseWithTable(zeros, data, scale);
    std::printf("all-zero table: held-out rmse %.3f discs (scale %.5f discs per unit)\n", zeroRmse,
                scale);

    if (!check.empty()) {
        std::vector<uint8_t> t = readFile(check);
        t.resize(TABLE_SIZE, 0xFF);  // a short file reads as -1, as the program reads it
        const double r = heldOutRmseWithTable(t, data, scale);
        std::printf("%s: held-out rmse %.3f discs (scale %.5f)\n", check.string().c_str(), r,
                    scale);
        return 0;
    }

    Model m;
    fitSmall(m, data, true);
    m.refreshLines();
    Errors e = measure(m, data);
    std::printf("per-square model: train rmse %.3f, held-out rmse %.3f, sign agreement %.4f\n",
                e.trainRmse, e.testRmse, e.testSignAgree);
    fitPatterns(m, data);
    e = measure(m, data);
    std::printf("line patterns: train rmse %.3f, held-out rmse %.3f, sign agreement %.4f\n",
                e.trainRmse, e.testRmse, e.testSignAgree);
    std::printf("scale k %.5f discs per evaluation unit, intercept %.3f\n", m.k, m.c);

    const std::vector<uint8_t> table = tableOf(m);
    long clamped = 0;
    for (int w = 0; w < TABLE_SIZE; ++w) {
        const int8_t v = int8_t(table[w]);
        clamped += (v == 127 || v == -128) ? 1 : 0;
    }
    const double finalRmse = heldOutRmseWithTable(table, data, scale);
    std::printf(
        "written table: held-out rmse %.3f discs through the evaluation (scale %.5f), "
        "%ld entries at the byte limits\n",
        finalRmse, scale, clamped);
    const int8_t* t = reinterpret_cast<const int8_t*>(table.data());
    std::printf(
        "examples: empty edge %d, own corner a1 %d, opponent corner a1 %d, "
        "corner a1 playable %d\n",
        t[0x0000], t[0x0001], t[0x0100], t[0x0101]);

    const fs::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
        if (!f) {
            std::fprintf(stderr, "kelpo-edge-trainer: cannot write %s\n", tmp.string().c_str());
            return 2;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "kelpo-edge-trainer: cannot rename to %s\n", out.string().c_str());
        return 2;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return 0;
}
