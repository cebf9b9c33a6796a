// analyse-game: the backward analysis of a whole game, one row a line as soon as it is done, or
// its listing and summary written into a folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/command_clocks.h"
#include "app/cli/game_summary.h"
#include "archive/game_database.h"
#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/game_analysis.h"
#include "control/output_commands.h"
#include "search/analysis_view.h"
#include "search/endgame_solver.h"

namespace kelpo::cli {
namespace {

// Rows arrive here from analyseGame while it is still running. With --out the printer is quiet, so
// that standard output carries just the summary line.
class PrintedRows final : public GameAnalysisListener {
  public:
    explicit PrintedRows(bool quiet) : quiet_(quiet) {}
    void rowDone(int, int r, const GameAnalysisTable& t) override {
        // A negative r names no row of the table, so there is nothing to format.
        if (r < 0 || quiet_) return;
        std::printf("%s\n", formatAnalysisFileRow(t, r).c_str());
        // Standard output into a pipe or a file is block-buffered, so without the flush a finished
        // row could stay unseen until many more were done.
        std::fflush(stdout);
    }

  private:
    bool quiet_;
};

// Game g of the database as a transcript, with its players; empty when there is no such game.
std::string databaseTranscript(const Context& ctx, int g, std::string& black, std::string& white) {
    GameDatabase db;
    if (!db.open((ctx.dir / "K5THOR.DBA").string().c_str())) return {};
    // Games count from 0, so an index equal to gameCount() is already out of range.
    if (g < 0 || g >= db.image().gameCount()) return {};
    const GameLine line = db.line(g);
    black = line.black;
    white = line.white;
    std::string moves;
    for (uint8_t b : db.image().game(g).moves) {
        const Square s = databaseSquare(b);
        // The first byte that stands for no square ends the transcript; the moves before it are
        // kept.
        if (s < 0) break;
        moves += squareName(s);
    }
    return moves;
}

// The summary a run before this one left beside its listing.
std::string keptSummary(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    if (!readFileStart(path, bytes, 512, size)) return {};
    // The file's line ends with a newline, which has to go before parseSummary: its last field,
    // "largest 8" and a newline, would convert two items instead of one and be refused.
    std::string line(bytes.begin(), bytes.end());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Text that does not parse gives an empty string, and the caller then prints its plain "kept"
    // line instead.
    return parseSummary(line) ? line : std::string();
}

// The listing and the summary of game `game` into `dir`: the summary first, so that a listing
// there always has its summary; each through the safe writer, so that a killed run leaves
// neither cut.
int writeGameFiles(const std::filesystem::path& dir, int game, const GameAnalysisTable& table,
                   const std::string& summary, bool force) {
    const std::filesystem::path listing = dir / listingName(game);
    // The summary is replaced even without force: a run killed before its listing may have left
    // one, and that must not block this run.
    if (const WriteResult w = replaceFile(dir / summaryName(game), summary + "\n"); !w)
        return fail("cannot write " + (dir / summaryName(game)).string() + ": " + w.message());
    const std::string text = formatAnalysisFile(table);
    // This is a view into text, not a copy, so text has to live until the write returns.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    const WriteResult w = force ? replaceFile(listing, bytes) : createFileOnce(listing, bytes);
    if (!w) return fail("cannot write " + listing.string() + ": " + w.message());
    return 0;
}

// The options are read first, then a listing already there may end the run, and only then is the
// game replayed and analysed. Returns 0 when done, 2 through fail, and 3 when an analysis printed
// to the terminal was stopped.
int analyseGameCommand(const Context& ctx, const std::vector<std::string>& args) {
    int mode = 5;
    bool literal = false;
    int threads = 0;
    int game = -1;
    std::string black, white;
    std::filesystem::path outDir;
    bool force = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that takes a value but comes last fails the i + 1 test and falls through to
        // rest, so "f5 --mode" leaves two entries there and ends in the usage text.
        if (args[i] == "--mode" && i + 1 < args.size()) {
            const std::string& m = args[++i];
            if (m != "3" && m != "5") return fail("--mode needs 3 or 5");
            mode = m[0] - '0';
        } else if (args[i] == "--literal") {
            literal = true;
        } else if (args[i] == "--threads" && i + 1 < args.size()) {
            threads = std::atoi(args[++i].c_str());
            // atoi turns text that is no number into 0, which the lower bound refuses; 0 therefore
            // still means that --threads was not given.
            if (threads < 1 || threads > MOST_SOLVER_THREADS)
                return fail("--threads needs 1.." + std::to_string(MOST_SOLVER_THREADS));
        } else if (args[i] == "--db" && i + 1 < args.size()) {
            game = std::atoi(args[++i].c_str());
            const std::string transcript = databaseTranscript(ctx, game, black, white);
            if (transcript.empty()) return fail("no such game in K5THOR.DBA");
            // The transcript joins rest like typed moves, so MOVES together with --db, or --db
            // twice, makes two entries and is refused below.
            rest.push_back(transcript);
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            outDir = args[++i];
        } else if (args[i] == "--force") {
            force = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1)
        return fail(
            "usage: analyse-game [--mode 3|5] [--literal] [--threads N] MOVES | --db N [--out DIR "
            "[--force]]");
    const bool toFolder = !outDir.empty();
    // The file names and the summary are built from the game number, and with typed moves game is
    // still -1.
    if (toFolder && game < 0) return fail("--out needs --db N");
    if (toFolder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(outDir, ec))
            return fail(outDir.string() + " is not a directory");
        // A listing already there is kept: a second run over a database does only what is left.
        if (!force && std::filesystem::exists(outDir / listingName(game), ec)) {
            // This comes before readPosition loads the tables, so a game already done costs
            // little. Its old summary is printed just as a fresh run would print it.
            const std::string kept = keptSummary(outDir / summaryName(game));
            std::printf("%s\n", kept.empty() ? ("game " + std::to_string(game) + " kept").c_str()
                                             : kept.c_str());
            return 0;
        }
    } else if (game >= 0) {
        std::printf("game %s\n", rest[0].c_str());
    }
    ParsedPosition pos;
    std::string error;
    if (!readPosition(ctx, rest[0], pos, error)) return fail(error);
    // The stack belongs to pos and the request below points to both it and the moves, so pos must
    // outlive analyseGame.
    PositionStack& stack = *pos.stack;
    if (!rebuildPosition(stack[0])) return fail("the start position cannot be played");
    int lastMove = -1;
    const int length = replayMoves(stack, pos.moves, 0, lastMove);

    CommandClocks clocks(OPEN_SEARCH_BUDGET);
    NullAnalysisView silent;
    SearchContext search(clocks.search(), silent);
    // With --literal the search gets no solver, and --threads then has no effect.
    if (!literal) search.solver = &programSolver(threads);
    GameAnalysisRequest request;
    request.stack = &stack;
    request.moves = &pos.moves;
    request.length = length;
    request.mode = mode;
    GameAnalysisTable table;
    PrintedRows printer(toFolder);
    const auto t0 = std::chrono::steady_clock::now();
    const GameAnalysisOutcome r = analyseGame(search, request, table, printer);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (toFolder) {
        // A stopped analysis is no listing of the game.
        if (r.stopped) return fail("the analysis of game " + std::to_string(game) + " stopped");
        const std::string summary = formatSummary(summariseAnalysis(game, black, white, table));
        // The summary is printed only after both files are written, so a printed line means a
        // stored game.
        if (const int failed = writeGameFiles(outDir, game, table, summary, force)) return failed;
        std::printf("%s\n", summary.c_str());
        return 0;
    }
    std::printf("rows %d searches %d nodes %llu time %.3f%s\n", table.count, r.searches,
                static_cast<unsigned long long>(r.nodes), seconds, r.stopped ? " stopped" : "");
    return r.stopped ? 3 : 0;
}

// Constructing this object at start-up enters the command in the registry, which main searches by
// name.
const CliCommand analyseGameCmd(
    "analyse-game",
    "analyse-game [--mode 3|5] [--literal] [--threads N] MOVES|--db N [--out DIR [--force]]   "
    "the game's end, move by move",
    analyseGameCommand);

}  // namespace
}  // namespace kelpo::cli
