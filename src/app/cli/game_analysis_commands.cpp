// analyse-game: the backward analysis of a whole game, one row a line as soon as it is done.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/command_clocks.h"
#include "archive/game_database.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/game_analysis.h"
#include "control/output_commands.h"
#include "search/analysis_view.h"
#include "search/endgame_solver.h"

namespace kelpo::cli {
namespace {

class PrintedRows final : public GameAnalysisListener {
  public:
    void rowDone(int, int r, const GameAnalysisTable& t) override {
        if (r < 0) return;
        std::printf("%s\n", formatAnalysisFileRow(t, r).c_str());
        std::fflush(stdout);
    }
};

// Game g of the database as a transcript; empty when there is no such game.
std::string databaseTranscript(const Context& ctx, int g) {
    GameDatabase db;
    if (!db.open((ctx.dir / "K5THOR.DBA").string().c_str())) return {};
    if (g < 0 || g >= db.image().gameCount()) return {};
    std::string moves;
    for (uint8_t b : db.image().game(g).moves) {
        const Square s = databaseSquare(b);
        if (s < 0) break;
        moves += squareName(s);
    }
    return moves;
}

int analyseGameCommand(const Context& ctx, const std::vector<std::string>& args) {
    int mode = 5;
    bool literal = false;
    int threads = 0;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mode" && i + 1 < args.size()) {
            const std::string& m = args[++i];
            if (m != "3" && m != "5") return fail("--mode needs 3 or 5");
            mode = m[0] - '0';
        } else if (args[i] == "--literal") {
            literal = true;
        } else if (args[i] == "--threads" && i + 1 < args.size()) {
            threads = std::atoi(args[++i].c_str());
            if (threads < 1 || threads > MOST_SOLVER_THREADS)
                return fail("--threads needs 1.." + std::to_string(MOST_SOLVER_THREADS));
        } else if (args[i] == "--db" && i + 1 < args.size()) {
            const std::string transcript = databaseTranscript(ctx, std::atoi(args[++i].c_str()));
            if (transcript.empty()) return fail("no such game in K5THOR.DBA");
            std::printf("game %s\n", transcript.c_str());
            rest.push_back(transcript);
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1)
        return fail("usage: analyse-game [--mode 3|5] [--literal] [--threads N] MOVES | --db N");
    ParsedPosition pos;
    std::string error;
    if (!readPosition(ctx, rest[0], pos, error)) return fail(error);
    PositionStack& stack = *pos.stack;
    if (!rebuildPosition(stack[0])) return fail("the start position cannot be played");
    int lastMove = -1;
    const int length = replayMoves(stack, pos.moves, 0, lastMove);

    CommandClocks clocks(OPEN_SEARCH_BUDGET);
    NullAnalysisView silent;
    SearchContext search(clocks.search(), silent);
    if (!literal) search.solver = &programSolver(threads);
    GameAnalysisRequest request;
    request.stack = &stack;
    request.moves = &pos.moves;
    request.length = length;
    request.mode = mode;
    GameAnalysisTable table;
    PrintedRows printer;
    const auto t0 = std::chrono::steady_clock::now();
    const GameAnalysisOutcome r = analyseGame(search, request, table, printer);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("rows %d searches %d nodes %llu time %.3f%s\n", table.count, r.searches,
                static_cast<unsigned long long>(r.nodes), seconds, r.stopped ? " stopped" : "");
    return r.stopped ? 3 : 0;
}

const CliCommand analyseGameCmd(
    "analyse-game",
    "analyse-game [--mode 3|5] [--literal] [--threads N] MOVES|--db N   the game's end, "
    "move by move",
    analyseGameCommand);

}  // namespace
}  // namespace kelpo::cli
