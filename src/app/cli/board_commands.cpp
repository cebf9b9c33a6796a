// perft and eval.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "board/bitboard.h"
#include "board/move.h"
#include "board/notation.h"
#include "board/position_helpers.h"

namespace kelpo::cli {
namespace {

// Leaves of the game tree cut at `depth`; a pass is a ply and a finished game is a leaf.
uint64_t perft(Bits own, Bits opp, int depth, bool passed) {
    // The depth must be at least 1 on entry, as the recursion ends at exactly 1. perftCommand sees
    // to this by refusing smaller depths.
    Bits moves = legalMoves(own, opp);
    if (!moves) {
        if (passed) return 1;  // neither side can move
        if (legalMoves(opp, own) == 0) return 1;
        // The pass uses up a ply: at depth 1 it is itself the one leaf, and at depth 3 the other
        // side goes on with depth 2.
        return depth == 1 ? 1 : perft(opp, own, depth - 1, true);
    }
    // At the last ply each move is one leaf, so the moves are counted without being made. The
    // start position at depth 1 gives 4 this way.
    if (depth == 1) return uint64_t(std::popcount(moves));
    uint64_t n = 0;
    while (moves) {
        const int s = std::countr_zero(moves);
        // Clears the lowest set bit, which is the square just taken, so the loop ends after the
        // last move.
        moves &= moves - 1;
        const Bits f = flipsFor(s, own, opp);
        // The flipped discs leave one side and join the other, and the new disc is added to the
        // mover. The arguments are swapped because the opponent moves next.
        n += perft(opp ^ f, own ^ f ^ squareBit(s), depth - 1, false);
    }
    return n;
}

int perftCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return fail("usage: perft D [POS]");
    int depth = 0;
    try {
        depth = std::stoi(args[0]);
    } catch (...) {
        return fail("bad depth '" + args[0] + "'");
    }
    if (depth < 1 || depth > 20) return fail("depth must be 1..20");
    ParsedPosition pos;
    std::string error;
    if (!readPosition(ctx, args.size() > 1 ? args[1] : "", pos, error)) return fail(error);
    const Position& p = pos.position();
    const Bits own = colourBits(p.rows, p.sideToMove);
    const Bits opp = colourBits(p.rows, opponent(p.sideToMove));
    // Each depth is counted afresh from the root, so the shorter results appear while the longest
    // is still running.
    for (int d = 1; d <= depth; ++d)
        std::printf("perft %d %llu\n", d,
                    static_cast<unsigned long long>(perft(own, opp, d, false)));
    return 0;
}

int evalCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1) return fail("usage: eval POS");
    ParsedPosition pos;
    std::string error;
    if (!readPosition(ctx, args[0], pos, error)) return fail(error);
    const Position& p = pos.position();
    for (int i = 0; i < p.emptyCount; ++i) {
        // The list holds all empty squares. Those without the flag are skipped, so a side that has
        // to pass gets no output and exit code 0.
        if (!(p.empties[i] & LEGAL_FLAG)) continue;
        Position child = (*pos.stack)[pos.index + 1];
        makeMoveEvaluated(p, child, i);
        std::printf("%s %d\n", squareName(p.empties[i] & SQUARE_MASK).c_str(), child.value);
    }
    return 0;
}

const CliCommand perftCmd("perft", "perft D [POS]       leaves of the game tree at depths 1..D",
                          perftCommand);
const CliCommand evalCmd("eval", "eval POS            static value of every legal move",
                         evalCommand);

}  // namespace
}  // namespace kelpo::cli
