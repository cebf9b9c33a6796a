// nboard: the NBoard protocol, so that Othello GUIs can use the program as their engine. The GUI
// sends one command a line on stdin and reads the answers on stdout; what the GUI cannot be told
// (a game that cannot be read, an illegal move, a line too long) goes to stderr, and the engine
// carries on with the game it had.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/engine_move.h"
#include "app/cli/input_lines.h"
#include "archive/ggf_game.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "book/book_edit.h"
#include "book/book_file.h"
#include "book/book_lookup.h"
#include "devices/game_clocks.h"
#include "platform/ticks.h"
#include "search/analysis.h"

namespace kelpo::cli {
namespace {

constexpr int PROTOCOL_VERSION = 2;
constexpr int LOWEST_LEVEL = 6, HIGHEST_LEVEL = 15;
// A hint proves every move exact up to this many empty squares, won, drawn or lost up to the
// second; beyond, it gives every move's midgame value at the level's depth.
constexpr int HINT_EXACT_MOST = 18, HINT_WIN_LOSS_MOST = 22;
// Lines read ahead while a search runs; the reader waits when they are all taken.
constexpr std::size_t LINES_AHEAD = 256;

void complain(const std::string& message) {
    std::fprintf(stderr, "kelpo-cli nboard: %s\n", message.c_str());
    std::fflush(stderr);
}

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\r'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    return v;
}

// The first word of `v`, which loses it and the blanks after it.
std::string_view firstWord(std::string_view& v) {
    v = trimmed(v);
    const std::size_t end = std::min(v.find_first_of(" \t"), v.size());
    const std::string_view word = v.substr(0, end);
    v = trimmed(v.substr(end));
    return word;
}

bool parseWhole(std::string_view text, int lo, int hi, int& out) {
    const std::string s(text);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != 0) return false;
    out = int(std::clamp<long>(v, lo, hi));
    return true;
}

// The main time of a game record's TI ("15:00", "1:30:00", "90", "5:00//2:00"): seconds, or -1.
double mainSeconds(std::string_view ti) {
    ti = trimmed(ti.substr(0, ti.find('/')));
    double total = 0;
    int fields = 0;
    while (!ti.empty()) {
        const std::size_t colon = std::min(ti.find(':'), ti.size());
        const std::string field(ti.substr(0, colon));
        char* end = nullptr;
        const double v = std::strtod(field.c_str(), &end);
        if (field.empty() || *end != 0 || !(v >= 0) || v > 1e6 || ++fields > 3) return -1;
        total = total * 60 + v;
        ti.remove_prefix(std::min(colon + 1, ti.size()));
    }
    return fields > 0 ? total : -1;
}

// The lines of stdin, read by a thread of their own so that a ping reaches a search while it
// runs.
class InputQueue {
  public:
    InputQueue() : reader_([this] { run(); }) {}
    ~InputQueue() { reader_.join(); }
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    // The next line; false at the end of the input.
    bool next(std::string& line, bool& tooLong) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !lines_.empty() || ended_; });
        if (lines_.empty()) return false;
        tooLong = lines_.front().first == InputLine::TooLong;
        line = std::move(lines_.front().second);
        lines_.pop_front();
        if (isPing(line)) --pings_;
        changed_.notify_all();
        return true;
    }
    // A ping waits behind the command being carried out: the GUI is about to change the game.
    bool pingWaiting() const { return pings_.load(std::memory_order_relaxed) > 0; }

  private:
    static bool isPing(std::string_view line) { return firstWord(line) == "ping"; }
    void run() {
        std::string line;
        for (InputLine got; (got = readInputLine(stdin, line)) != InputLine::End;) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return lines_.size() < LINES_AHEAD; });
            if (isPing(line)) ++pings_;
            lines_.emplace_back(got, std::move(line));
            changed_.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<InputLine, std::string>> lines_;
    bool ended_ = false;
    std::atomic<int> pings_{0};
    std::thread reader_;  // last: it starts once the rest is there
};

// A waiting ping is the Esc of the program's own searches.
class PingKey final : public Keyboard {
  public:
    explicit PingKey(const InputQueue& input) : input_(input) {}
    bool keyPending() override { return input_.pingWaiting(); }
    int readKey() override { return input_.pingWaiting() ? KEY_ESC : 0; }
    int heldModifier() override { return 0; }

  private:
    const InputQueue& input_;
};

// The clock of a hint: no time limit, only a ping stops it.
class PingClock final : public SearchClock {
  public:
    explicit PingClock(const InputQueue& input) : SearchClock(&stopValue_), input_(input) {}
    void tick() override {
        if (input_.pingWaiting()) stopValue_ = STOP_USER;
    }
    int16_t budgetLeftPercent() override { return 100; }

  private:
    int16_t stopValue_ = STOP_NONE;
    const InputQueue& input_;
};

// What the analysis shows on each square (the view is never turned, so view cells are squares).
// `depthDone`, when set, is called each time every one of `moves` squares shows a value of the
// same depth: an iteration of the deepening is over.
class SquareNotes final : public SquareNotesView {
  public:
    void annotateSquare(const SquareNote& note, int row, int column, int) override {
        notes[8 * row + column] = note;
        fresh = true;
        if (!depthDone || note.kind != SquareNote::Kind::Depth) return;
        int same = 0;
        for (const SquareNote& n : notes)
            same += n.kind == SquareNote::Kind::Depth && n.depth == note.depth;
        if (same == moves) depthDone();
    }
    SquareNote notes[64];
    bool fresh = false;  // a note came since the last report
    int moves = 0;
    std::function<void()> depthDone;
};

// A note as the protocol gives an evaluation: discs for the side to move, and the depth code.
struct Evaluation {
    bool known = false;
    double discs = 0;
    std::string depth;
};

Evaluation evaluationOf(const SquareNote& note) {
    using Kind = SquareNote::Kind;
    switch (note.kind) {
        case Kind::Exact:
            return {true, double(note.value), "100%"};
        case Kind::Depth:
            // A finished game is worth 128 units per disc.
            return {true, note.value / 128.0, std::to_string(note.depth)};
        case Kind::Win:
            return {true, 1, "100%W"};
        case Kind::Draw:
            return {true, 0, "100%W"};
        case Kind::Loss:
            return {true, -1, "100%W"};
        case Kind::Blank:
            break;
    }
    return {};
}

std::string format(const char* pattern, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

class NboardSession {
  public:
    NboardSession(const Context& ctx, const InputQueue& input)
        : book_(ctx.dir / BOOK_FILE_NAME), input_(input) {}

    void handle(std::string_view line);

  private:
    void setGame(std::string_view text);
    void move(std::string_view text);
    void go();
    void hint(std::string_view text);
    void learn();

    bool legalHere(Square s) {
        Position after;
        return playSquare(game_.current(), after, s) == 1;
    }
    // What is left of the mover's time in the game record's clock; 0 without one.
    int32_t ticksLeft() {
        const int32_t used = secondsToTicks(secondsUsed_[game_.current().sideToMove]);
        return std::max(mainTicks_ - used, 0);
    }

    EngineGame game_;
    int level_ = LOWEST_LEVEL;
    int32_t mainTicks_ = 0;  // the TI of the game; 0: no clock
    double secondsUsed_[3] = {0, 0, 0};
    std::filesystem::path book_;
    const InputQueue& input_;
};

void NboardSession::handle(std::string_view line) {
    std::string_view rest = line;
    const std::string_view command = firstWord(rest);
    if (command == "nboard") {
        int version = 0;
        if (!parseWhole(rest, 0, 1000000, version) || version != PROTOCOL_VERSION)
            complain("protocol version '" + std::string(rest) + "' is not 2; going on as 2");
        say("set myname KELPO");
    } else if (command == "set") {
        const std::string_view what = firstWord(rest);
        int n = 0;
        if (what == "game") {
            setGame(rest);
        } else if (what == "depth") {
            if (parseWhole(rest, LOWEST_LEVEL, HIGHEST_LEVEL, n))
                level_ = n;
            else
                complain("set depth needs a whole number, not '" + std::string(rest) + "'");
        } else if (what == "contempt") {
            // Draws are worth 0 to the program's searches, whose results stay as they are.
            if (!parseWhole(rest, -6400, 6400, n))
                complain("set contempt needs a whole number, not '" + std::string(rest) + "'");
        }
    } else if (command == "move") {
        move(rest);
    } else if (command == "go") {
        go();
    } else if (command == "hint") {
        hint(rest);
    } else if (command == "ping") {
        say("pong" + (rest.empty() ? "" : " " + std::string(rest)));
    } else if (command == "learn") {
        learn();
        say("learned");
    }
    // Anything else is a command of a later version: ignored, as the protocol asks.
}

void NboardSession::setGame(std::string_view text) {
    GgfGame record;
    std::string error;
    if (!readGgfGame(text, record, error)) {
        complain("set game: " + error + "; the game is as it was");
        return;
    }
    EngineGame game;
    game.reset(record.start);
    for (Square s : record.moves) {
        game.pass();
        if (!game.play(s)) {
            complain("set game: the game is longer than any game can be; the game is as it was");
            return;
        }
    }
    game_ = std::move(game);
    std::copy(std::begin(record.secondsUsed), std::end(record.secondsUsed), secondsUsed_);
    mainTicks_ = 0;
    if (!record.timeControl.empty()) {
        const double main = mainSeconds(record.timeControl);
        // TI[0:00] gives no time: a game without a clock.
        if (main < 0)
            complain("set game: TI[" + record.timeControl + "] is not a time; no clock is kept");
        else if (main > 0)
            mainTicks_ = std::max(secondsToTicks(main), 1);
    }
}

void NboardSession::move(std::string_view text) {
    // "F5/eval/time", eval and time optional; "PA" passes.
    const std::string item(firstWord(text));
    const std::size_t slash = item.find('/');
    const std::string square = item.substr(0, slash);
    double seconds = 0;
    if (slash != std::string::npos) {
        const std::size_t second = item.find('/', slash + 1);
        if (second != std::string::npos) seconds = std::strtod(item.c_str() + second + 1, nullptr);
    }
    const int mover = game_.current().sideToMove;
    if (square == "PA" || square == "pa") {
        if (!game_.pass())
            complain("move " + item + ": a pass with a legal move, or after the end");
    } else {
        const Square s = parseSquare(square);
        if (s < 0) {
            complain("move needs a square such as F5, not '" + item + "'");
            return;
        }
        // A pass the GUI left out is made first.
        game_.pass();
        if (!game_.play(s)) {
            complain("move " + item + ": not a legal move here; the game is as it was");
            return;
        }
    }
    if (seconds > 0 && seconds < 1e7) secondsUsed_[mover] += seconds;
}

void NboardSession::go() {
    if (game_.gameOver()) {
        complain("go: the game is over");
        return;
    }
    if (!game_.canMove(game_.current().sideToMove)) {
        say("=== PA");
        return;
    }
    say("status KELPO is thinking");
    SquareNotes notes;
    PingKey ping(input_);
    EngineMoveRequest request;
    request.stack = &game_.stack();
    request.moves = &game_.moves();
    request.index = game_.index();
    request.book = book_;
    request.view = &notes;
    request.interrupt = &ping;
    if (mainTicks_ > 0) {
        // With a time in the record the program plays by that clock, as at level 0.
        MatchClock clock;
        clock.reset({mainTicks_, 0, 0});
        clock.setLeft(ticksLeft(), 0);
        request.level = 0;
        request.available = clock.forThisMove();
        // A GUI has no resignation: with a second or less left the program still answers, at
        // once.
        request.total = std::max(clock.total(), 19);
    } else {
        request.level = level_;
        request.available = request.total = OPEN_SEARCH_BUDGET;
    }
    SteadyTicks ticks;
    const EngineMove m = engineMove(request);
    const double seconds = ticks.now() / TICKS_PER_SECOND;
    say("nodestats " + std::to_string(m.nodes) + format(" %.2f", seconds));
    if (m.kind != EngineMove::Kind::Move) {
        complain("go: no move was found before the search was stopped");
        return;
    }
    const Evaluation e = m.fromBook ? Evaluation{} : evaluationOf(notes.notes[m.square]);
    std::string answer = "=== " + squareName(m.square);
    if (e.known) answer += format("/%.2f", e.discs) + format("/%.2f", seconds);
    say(answer);
}

void NboardSession::hint(std::string_view text) {
    int wanted = 1;
    if (!parseWhole(text, 1, 64, wanted))
        complain("hint needs a number of moves, not '" + std::string(text) + "'; giving one");
    Position& p = game_.current();
    if (!game_.canMove(p.sideToMove)) {
        complain("hint: the side to move has no legal move");
        return;
    }
    say("status KELPO is thinking");
    if (game_.fromStandardStart()) {
        FileBookStore store(book_, FileBookStore::Mode::Read);
        if (store.isOpen())
            for (const BookAnswer& a : bookAnswers(store, game_.moves(), game_.index()))
                if (legalHere(a.square))
                    say("book " + squareName(a.square) + format(" %.2f", a.score) + " 0 0");
    }

    const int empties = p.emptyCount;
    const AnalysisMode mode = empties <= HINT_EXACT_MOST      ? AnalysisMode::AllEndgames
                              : empties <= HINT_WIN_LOSS_MOST ? AnalysisMode::AllWinLossDraw
                                                              : AnalysisMode::AllValues;
    PingClock clock(input_);
    SquareNotes notes;
    notes.moves = mobilityOf(p, p.sideToMove);
    // The best moves as the analysis stands, after each iteration and at the end.
    auto report = [&] {
        std::vector<std::pair<Square, Evaluation>> found;
        for (Square s = 0; s < 64; ++s)
            if (const Evaluation e = evaluationOf(notes.notes[s]); e.known && legalHere(s))
                found.emplace_back(s, e);
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.second.discs > b.second.discs;
        });
        found.resize(std::min(found.size(), std::size_t(wanted)));
        for (const auto& [s, e] : found)
            say("search " + squareName(s) + format(" %.2f", e.discs) + " 0 " + e.depth);
        notes.fresh = false;
    };
    notes.depthDone = report;
    SearchContext ctx(clock, notes);
    SteadyTicks ticks;
    analysePosition(ctx, std::span<Position>(game_.stack()).subspan(size_t(game_.index())), mode,
                    level_);
    say("nodestats " + std::to_string(ctx.nodes) + format(" %.2f", ticks.now() / TICKS_PER_SECOND));
    // What a stopped hint found since its last report belongs to a position the GUI is leaving.
    if (clock.stopRequest() == STOP_NONE && notes.fresh) report();
    say("status");
}

void NboardSession::learn() {
    const int n = game_.index();
    if (!game_.fromStandardStart() || n == 0) {
        complain("learn: the book keeps games played from the standard start; nothing was added");
        return;
    }
    // New moves come in with score 0; the scores the book already has stay.
    TypedScore keep(nullptr);
    const int added = addBookMove(book_, game_.moves(), n - 1, Square(game_.moves()[n - 1]), keep);
    if (added == BOOK_BUSY)
        complain("learn: " + book_.string() + " is being changed by another writer; nothing added");
    else if (added != 1)
        complain("learn: cannot add to " + book_.string() + " (damaged, full or not writable)");
}

int nboardCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return fail("usage: nboard");
    if (std::string why; !loadTables(ctx, why)) return fail(why);
    InputQueue input;
    NboardSession session(ctx, input);
    std::string line;
    bool tooLong = false;
    while (input.next(line, tooLong)) {
        if (tooLong)
            complain("a line longer than " + std::to_string(INPUT_LINE_MAX / 1024) +
                     " KB was ignored");
        else
            session.handle(line);
    }
    return 0;
}

const CliCommand nboardCmd("nboard", "nboard              be the engine of a GUI (NBoard protocol)",
                           nboardCommand);

}  // namespace
}  // namespace kelpo::cli
