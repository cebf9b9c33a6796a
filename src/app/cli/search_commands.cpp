// analyse, solve, suite and bench.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/command_clocks.h"
#include "app/cli/input_lines.h"
#include "base/file_read.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "devices/game_clocks.h"
#include "screen/annotation_texts.h"
#include "screen/font.h"
#include "search/analysis.h"
#include "search/bench_set.h"
#include "search/endgame_solver.h"

namespace kelpo::cli {
namespace {

// Keeps what each square was last given to show, for --show.
class TextView final : public SquareNotesView {
  public:
    // `used` tells a square that was never annotated from one whose note is blank; the --show
    // listing leaves the former out.
    struct Shown {
        bool used = false;
        SquareNote note;
    };
    // A later note replaces the earlier one, so the end of the search leaves each square's last
    // word. The index is also the square's number: row 2, column 3 is square 19.
    void annotateSquare(const SquareNote& note, int row, int column, int) override {
        squares[row * 8 + column] = {true, note};
    }
    Shown squares[64];
};

// The board's text without its blanks, "-" when nothing is left.
std::string readable(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        if (c != THIN_SPACE && c != ' ') out += char(c);
    return out.empty() ? "-" : out;
}

// Only exact values and depth-limited ones have a mark. Won, drawn, lost and blank notes all give
// "-", and the value text beside it has to tell them apart.
std::string markText(const SquareNote& note) {
    if (note.kind == SquareNote::Kind::Exact) return "exact";
    if (note.kind == SquareNote::Kind::Depth) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "d%d", note.depth);
        return buf;
    }
    return "-";
}

// -1 stands for a pass. Other numbers off the board, such as the -2 an Outcome starts with, mean
// that there is no reply to name.
std::string replyText(int reply) {
    if (reply == -1) return "pass";
    if (reply < 0 || reply > 63) return "none";
    return squareName(reply);
}

struct Options {
    int mode = 1;
    int depth = 16;
    int value = -29999;
    int32_t budget = OPEN_SEARCH_BUDGET;  // only the user stops the analysis commands
    bool show = false;
    // The plain endgame search everywhere, without the deep endgame solver.
    bool literal = false;
    int threads = 0;  // the solver's threads, 0: one per core
    std::vector<std::string> rest;
};

// The whole text must be a number inside lo..hi: "12x" fails because `end` stops at the x. A
// number too big for long comes back from strtol as its extreme value, which lies outside the
// ranges used here. `out` is written only on success.
bool parseInt(const std::string& text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// Returns the message of the first bad option, or nothing. Words it does not know go to `rest`, so
// a mistyped option is caught by the caller's count: "--dept 5 POS" leaves three words where one
// is wanted.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the option's value, so the loop does not take it for a position. An
        // option that is the last word fails without reading past the end.
        auto value = [&](int lo, int hi, int& out) -> bool {
            return i + 1 < args.size() && parseInt(args[++i], lo, hi, out);
        };
        if (a == "--") {  // the end of the options: a board may begin with '-'
            o.rest.insert(o.rest.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (a == "--mode") {
            if (!value(1, 7, o.mode)) return "--mode needs 1..7";
        } else if (a == "--depth") {
            if (!value(1, 60, o.depth)) return "--depth needs 1..60";
        } else if (a == "--value") {
            if (!value(-29999, 29999, o.value)) return "--value needs -29999..29999";
        } else if (a == "--budget") {
            int b = 0;
            if (!value(1, 2000000000, b)) return "--budget needs a positive number of ticks";
            o.budget = b;
        } else if (a == "--show") {
            o.show = true;
        } else if (a == "--literal") {
            o.literal = true;
        } else if (a == "--threads") {
            if (!value(1, MOST_SOLVER_THREADS, o.threads))
                return "--threads needs 1.." + std::to_string(MOST_SOLVER_THREADS);
        } else {
            o.rest.push_back(a);
        }
    }
    return std::nullopt;
}

struct Outcome {
    int16_t best = 0, value = 0, reply = -2;
    uint64_t nodes = 0;
    double seconds = 0;
    bool stopped = false;  // the budget or a stop ended it: the value is not a result
};

// Exit code of a command whose search was stopped before its result was proven.
constexpr int EXIT_STOPPED = 3;

// One timed analysis, as the analysis commands run it.
Outcome analyse(std::span<Position> records, const Options& o, AnalysisView& view) {
    // `clocks` is made before the context that is built on its search clock, and so outlives it.
    // Keep this order.
    CommandClocks clocks(o.budget);
    SearchContext ctx(clocks.search(), view);
    // With --literal the context keeps the solver setting it was made with.
    if (!o.literal) ctx.solver = &programSolver(o.threads);
    Outcome out;
    // The timing starts after the solver has been fetched, so setting it up does not count towards
    // the speed. A steady clock is not moved by changes of the system time.
    const auto t0 = std::chrono::steady_clock::now();
    const AnalysisResult found =
        analysePosition(ctx, records, AnalysisMode(o.mode), o.depth, int16_t(o.value));
    out.best = found.bestMove;
    out.value = found.value;
    out.reply = found.reply;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The search returns a best move and value even when it was cut short; only the clock tells
    // that it was.
    out.stopped = clocks.search().stopRequest() != STOP_NONE;
    out.nodes = ctx.nodes;
    return out;
}

double nps(uint64_t nodes, double seconds) {
    // A search too short for the clock to measure gives 0 instead of a division by zero.
    return seconds > 0 ? double(nodes) / seconds : 0;
}

bool hasLegalMove(const Position& p) {
    return mobilityOf(p, p.sideToMove) != 0;
}

// The position and the stack records after it, which the searches may use.
std::span<Position> roomFrom(ParsedPosition& pos) {
    // The span points into the stack of `pos`, so `pos` must outlive the search. Its first record
    // is the position to analyse.
    return std::span<Position>(*pos.stack).subspan(size_t(pos.index));
}

// Why the position cannot be analysed in mode o.mode, or nothing.
std::optional<std::string> refusal(const Position& p, const Options& o) {
    if (!hasLegalMove(p)) return "the side to move has no legal move";
    if (!analysisModeAllowed(AnalysisMode(o.mode), p.emptyCount))
        return "mode " + std::to_string(o.mode) + " needs " +
               std::to_string(ENDGAME_MODE_MOST_EMPTIES) + " empty squares or fewer (this has " +
               std::to_string(p.emptyCount) + ")";
    return std::nullopt;
}

// Shared by analyse and solve, which differ only in how the options are filled. The result line is
// printed for a stopped search too, marked as such, and the exit code then becomes EXIT_STOPPED.
int runAnalyse(const Context& ctx, const Options& o) {
    if (o.rest.size() != 1) return fail("usage: analyse --mode M [--depth D] [--value V] POS");
    ParsedPosition pos;
    std::string error;
    if (!readPosition(ctx, o.rest[0], pos, error)) return fail(error);
    if (auto why = refusal(pos.position(), o)) return fail(*why);
    TextView text;
    NullAnalysisView silent;
    // The cast gives both branches the common type AnalysisView; without it the two view classes
    // have no type in common and the expression does not compile.
    AnalysisView& view = o.show ? static_cast<AnalysisView&>(text) : silent;
    const Outcome r = analyse(roomFrom(pos), o, view);
    std::printf("best %s value %d reply %s nodes %llu%s\n", squareName(r.best).c_str(), r.value,
                replyText(r.reply).c_str(), static_cast<unsigned long long>(r.nodes),
                r.stopped ? " stopped" : "");
    std::printf("time %.3f nps %.0f\n", r.seconds, nps(r.nodes, r.seconds));
    if (o.show)
        for (int s = 0; s < 64; ++s) {
            const auto& t = text.squares[s];
            if (!t.used) continue;
            // A note's reply of -2 means none was given and shows as "-", while -1 goes through
            // replyText and shows as "pass".
            std::printf("%s %s %s %s\n", squareName(s).c_str(), markText(t.note).c_str(),
                        readable(noteTexts(t.note).value).c_str(),
                        t.note.reply == -2 ? "-" : replyText(t.note.reply).c_str());
        }
    return r.stopped ? EXIT_STOPPED : 0;
}

int analyseCommand(const Context& ctx, const std::vector<std::string>& args) {
    Options o;
    if (auto e = parseOptions(args, o)) return fail(*e);
    return runAnalyse(ctx, o);
}

int solveCommand(const Context& ctx, const std::vector<std::string>& args) {
    Options o;
    if (auto e = parseOptions(args, o)) return fail(*e);
    // Set after the options are read, so a --mode given to solve has no effect. suite sets the
    // same mode before reading them, so there it is only the default.
    o.mode = 5;
    if (o.rest.size() != 1) return fail("usage: solve POS");
    return runAnalyse(ctx, o);
}

// "board side; e1:+6; g2:-2;" -> the position text and the expected moves and scores.
struct SuiteLine {
    std::string position;
    std::vector<std::pair<Square, int>> expected;
};

// The example above gives the position "board side" and the expected pairs e1 with 6 and g2 with
// -2. A line without a semicolon is all position and leaves `expected` empty, which is no error.
// On a bad entry, `error` is set and `out` is left half filled.
bool parseSuiteLine(const std::string& line, SuiteLine& out, std::string& error) {
    const size_t semi = line.find(';');
    out.position = line.substr(0, semi);
    while (!out.position.empty() && (out.position.back() == ' ' || out.position.back() == '\r'))
        out.position.pop_back();
    // `at` stands on the semicolon before the entry being read; the loop ends when no further
    // semicolon follows.
    size_t at = semi;
    while (at != std::string::npos && at < line.size()) {
        const size_t next = line.find(';', at + 1);
        std::string item =
            line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        // Advanced before the blank test below, whose continue would otherwise read the same entry
        // for ever. Blank entries are normal: the text after a closing semicolon is one.
        at = next;
        size_t b = item.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        item = item.substr(b);
        const size_t colon = item.find(':');
        if (colon == std::string::npos) {
            error = "bad entry '" + quotedText(item) + "'";
            return false;
        }
        const Square s = parseSquare(item.substr(0, colon));
        int score = 0;
        std::string num = item.substr(colon + 1);
        while (!num.empty() && (num.back() == ' ' || num.back() == '\r')) num.pop_back();
        if (!num.empty() && num[0] == '+') num.erase(0, 1);
        // Scores are disc margins, so the range is that of a full board. A square that cannot be
        // parsed comes back negative.
        if (s < 0 || !parseInt(num, -64, 64, score)) {
            error = "bad entry '" + quotedText(item) + "'";
            return false;
        }
        out.expected.push_back({s, score});
    }
    return true;
}

int suiteCommand(const Context& ctx, const std::vector<std::string>& args) {
    Options o;
    o.mode = 5;
    if (auto e = parseOptions(args, o)) return fail(*e);
    if (o.rest.size() != 1) return fail("usage: suite FILE.obf [--mode M]");
    // A folder would read as an empty suite, a pipe would block.
    ReadResult opened;
    // The deleter closes the file on each of the returns below. It is not called for a null
    // pointer, so a failed open needs no special care.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openRegularFile(o.rest[0], false, &opened),
                                                       std::fclose);
    if (!in) return fail("cannot read '" + o.rest[0] + "': " + opened.message());
    if (std::string why; !loadTables(ctx, why)) return fail(why);
    ParsedPosition pos;
    std::string line;
    int number = 0, passed = 0, failed = 0, stopped = 0;
    uint64_t nodes = 0;
    double seconds = 0;
    NullAnalysisView view;
    for (InputLine got; (got = readInputLine(in.get(), line)) != InputLine::End;) {
        if (got == InputLine::TooLong)
            return fail("line " + std::to_string(number + 1) + ": longer than " +
                        std::to_string(INPUT_LINE_MAX / 1024) + " KB");
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '%' ||
            line[0] == '#')
            continue;
        // Counts positions, not lines of the file: blank lines and those starting with % or # are
        // left out, and the numbers in the output and the messages follow this count.
        ++number;
        SuiteLine s;
        std::string error;
        // A line that cannot be read ends the whole suite at once, without a summary. The position
        // is parsed only if the entries were good, so `error` belongs to the step that failed.
        if (!parseSuiteLine(line, s, error) || !parsePosition(s.position, pos, error))
            return fail("line " + std::to_string(number) + ": " + error);
        if (auto why = refusal(pos.position(), o))
            return fail("line " + std::to_string(number) + ": " + *why);
        const Outcome r = analyse(roomFrom(pos), o, view);
        nodes += r.nodes;
        seconds += r.seconds;
        // No newline yet: the stop mark and the verdict are added to the same line, which is ended
        // and flushed at the bottom of the loop so that progress shows through a pipe.
        std::printf("%d best %s value %d reply %s nodes %llu time %.3f nps %.0f", number,
                    squareName(r.best).c_str(), r.value, replyText(r.reply).c_str(),
                    static_cast<unsigned long long>(r.nodes), r.seconds, nps(r.nodes, r.seconds));
        // A stopped search proves nothing: the line fails whatever it found.
        if (r.stopped) {
            std::printf(" stopped");
            ++stopped;
        }
        if (!s.expected.empty()) {
            // Starts below the lowest score a line can hold, -64, so the first entry always
            // replaces it. With e1:+6 and g2:-2 the top is 6 and only e1 is right; entries that
            // tie for the top are all accepted.
            int top = -99;
            for (auto& e : s.expected) top = std::max(top, e.second);
            std::string best;
            bool moveOk = false;
            for (auto& e : s.expected)
                if (e.second == top) {
                    if (!best.empty()) best += ',';
                    best += squareName(e.first);
                    moveOk = moveOk || e.first == r.best;
                }
            bool ok;
            auto sign = [](int v) { return (v > 0) - (v < 0); };
            const AnalysisMode mode = AnalysisMode(o.mode);
            // An endgame mode must find a best move and its exact margin. A win-loss-draw mode
            // needs only the right sign, so any positive value meets an expected +6; the move
            // counts too when a win is expected, except in mode WinLossDraw. In the remaining
            // modes the value is not compared, only the move.
            if (isEndgameMode(mode))
                ok = moveOk && r.value == top;
            else if (isWinLossDrawMode(mode))
                ok = sign(r.value) == sign(top) &&
                     (top <= 0 || moveOk || mode == AnalysisMode::WinLossDraw);
            else
                ok = moveOk;
            std::printf(" expected %s %+d %s", best.c_str(), top, ok ? "ok" : "FAIL");
            // Done after the printing: the verdict on the line compares the answer alone, while
            // the count also holds a stop against it.
            ok = ok && !r.stopped;
            ok ? ++passed : ++failed;
        } else {
            // With nothing to compare against, a line passes if its search ran to the end.
            r.stopped ? ++failed : ++passed;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    // A suite of no positions proves nothing: an empty file or one of comments is a mistake.
    if (number == 0) return fail(quotedText(o.rest[0]) + " holds no positions");
    std::printf("%d passed, %d failed, nodes %llu time %.3f nps %.0f\n", passed, failed,
                static_cast<unsigned long long>(nodes), seconds, nps(nodes, seconds));
    // A stop outranks failures: the exit code is 3 even when other lines gave wrong answers, and 1
    // is left for suites that ran to the end.
    if (stopped != 0) return EXIT_STOPPED;
    return failed == 0 ? 0 : 1;
}

int benchCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return fail("usage: bench");
    if (std::string why; !loadTables(ctx, why)) return fail(why);
    loadBenchEdgeValues();
    ParsedPosition pos;
    uint64_t nodes = 0;
    double seconds = 0;
    for (const BenchCase& c : benchCases()) {
        std::string error;
        if (!parsePosition(c.board, pos, error)) return fail(error);
        // Fresh options for each case, so nothing carries over from the one before; only mode,
        // depth and the plain search differ from the defaults.
        Options o;
        o.literal = true;  // the signature is the plain search's
        o.mode = int(c.mode);
        o.depth = c.depth;
        NullAnalysisView view;
        const Outcome r = analyse(roomFrom(pos), o, view);
        nodes += r.nodes;
        seconds += r.seconds;
    }
    // The node total over all the cases is the signature to compare between builds; time and nps
    // depend on the machine.
    std::printf("bench nodes %llu time %.3f nps %.0f\n", static_cast<unsigned long long>(nodes),
                seconds, nps(nodes, seconds));
    return 0;
}

const CliCommand analyseCmd(
    "analyse",
    "analyse --mode M [--depth D] [--value V] [--budget T] [--show] [--literal] "
    "[--threads N] POS",
    analyseCommand);
const CliCommand solveCmd("solve",
                          "solve [--literal] [--threads N] POS   exact margin of the best move",
                          solveCommand);
const CliCommand suiteCmd("suite",
                          "suite FILE.obf [--mode M] [--literal] [--threads N]  each line of an "
                          "FFO-style file",
                          suiteCommand);
const CliCommand benchCmd("bench", "bench               fixed positions: node signature and speed",
                          benchCommand);

}  // namespace
}  // namespace kelpo::cli
