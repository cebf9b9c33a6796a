// diagram: game files as text diagrams, written and read back.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/text_output.h"
#include "archive/text_diagram.h"
#include "base/file_read.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/position_file.h"

namespace kelpo::cli {
namespace {

// Takes one position and any options, in any order, and makes a diagram of its start and moves. It
// goes to stdout, or to a file when -o is given.
int writeCommand(const Context& ctx, const std::vector<std::string>& args) {
    std::string pos, title, black, white, output;
    int view = 1;
    // An empty argument is accepted as a position, so pos.empty() could not tell whether one was
    // given; havePos records it.
    bool havePos = false, options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (options && a == "--") {  // the end of the options: a board may begin with '-'
            options = false;
            continue;
        }
        if (!options) {
            // After "--" each argument is a position whatever it looks like, so a second one is
            // refused here. Before "--" a second one ends in the usage message.
            if (havePos) return fail("diagram write takes one position");
            pos = a;
            havePos = true;
        } else if (a == "--title" && hasValue)
            title = args[++i];
        else if (a == "--black" && hasValue)
            black = args[++i];
        else if (a == "--white" && hasValue)
            white = args[++i];
        else if (a == "-o" && hasValue)
            output = args[++i];
        else if (a == "--view" && hasValue) {
            const std::string& v = args[++i];
            // The length is tested first, so v[0] is read only when it exists, and "" and "10" are
            // refused. A valid digit becomes its value: '3' - '0' is 3.
            if (v.size() != 1 || v[0] < '1' || v[0] > '4') return fail("--view must be 1..4");
            view = v[0] - '0';
        } else if (!havePos && (a.empty() || a[0] != '-' || a.size() >= 64)) {
            // A board is never taken for an option, though its a1 may be an empty '-'.
            pos = a;
            // An argument that begins with '-' counts as a board from 64 characters on, one for
            // each square; a shorter one that is no known option leads to the usage message.
            havePos = true;
        } else
            return fail(
                "usage: diagram write POS [--view 1..4] [--title T] [--black B] [--white W] [-o "
                "FILE]");
    }
    ParsedPosition game;
    std::string error;
    if (!readPosition(ctx, pos, game, error)) return fail(error);
    // Only the first game.index entries are moves of the game. The span does not copy them, so
    // game has to live until the diagram is written.
    const std::span<const int16_t> listed(game.moves.data(), std::size_t(game.index));
    // The diagram is given the position before the first move, not the final one, since the moves
    // are passed separately.
    const Position& start = (*game.stack)[0];
    if (output.empty()) {
        const std::string text = formatTextDiagram(title, black, white, start, listed, view);
        printFileBytes(text);
        return 0;
    }
    if (!writeTextDiagram(output.c_str(), title, black, white, start, listed, view))
        return fail("cannot write " + output);
    return 0;
}

// A diagram is text: the loader makes a position of anything, and of a binary file garbage.
bool isText(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    // No more than GAME_FILE_READ_MAX bytes are examined, so a huge file costs only a bounded
    // read.
    if (const ReadResult r = readFileStart(path, bytes, GAME_FILE_READ_MAX, size); !r) {
        error = "cannot open " + path + ": " + r.message();
        return false;
    }
    // A negative result means that no binary byte was found; otherwise it is the offset of the
    // first one, which the message gives with the byte's value in decimal.
    if (const long i = firstBinaryByte(bytes); i >= 0) {
        error = path + " is not a text diagram: byte " + std::to_string(bytes[std::size_t(i)]) +
                " at offset " + std::to_string(i);
        return false;
    }
    return true;
}

int readCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (args.size() != 1) return fail("usage: diagram read FILE");
    // The || fixes the order: the tables are loaded before the file is looked at, and the first
    // step to fail leaves its reason in why.
    if (std::string why; !loadTables(ctx, why) || !isText(args[0], why)) return fail(why);
    auto game = std::make_unique<GameState>();
    GameControl control;
    ClockTimes clocks;
    // The loader also fills in the clocks, but they are not printed.
    if (!loadPositionFile(args[0].c_str(), *game, control, clocks))
        return fail("cannot open " + args[0]);
    std::printf("notes %s\nblack %s\nwhite %s\n", control.notesText.data(),
                control.blackName.data(), control.whiteName.data());
    // This is the board at the start of the game; the moves that follow it are listed separately
    // below.
    std::printf("board %s\n", boardString(game->stack[0]).c_str());
    int last = -1;
    const int reached = replayMoves(game->stack, game->moveList, 0, last);
    std::string played;
    // Only the moves that the replay reached are listed, joined without separators, so the count
    // and the text agree. Without moves the line is "moves 0" and a trailing space.
    for (int j = 0; j < reached; ++j) played += squareName(game->moveList[j]);
    std::printf("moves %d %s\n", reached, played.c_str());
    return 0;
}

int diagramCommand(const Context& ctx, const std::vector<std::string>& args) {
    // Drops the subcommand, and leaves an empty list as it is so that the range stays valid and
    // the usage message follows.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "write") return writeCommand(ctx, rest);
    if (!args.empty() && args[0] == "read") return readCommand(ctx, rest);
    return fail("usage: diagram write POS [options] | diagram read FILE");
}

const CliCommand diagramCmd("diagram",
                            "diagram write POS [--view V] [--title T] [--black B] [--white W] "
                            "[-o FILE] | diagram read FILE",
                            diagramCommand);

}  // namespace
}  // namespace kelpo::cli
