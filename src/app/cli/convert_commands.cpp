// convert: games between GGF, transcripts, OBF lines and the program's own game files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/text_output.h"
#include "archive/code_page.h"
#include "archive/ggf_game.h"
#include "archive/text_diagram.h"
#include "base/ascii_case.h"
#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "control/position_file.h"

namespace kelpo::cli {
namespace {

// A GGF file of a server's whole year is a few tens of megabytes.
constexpr std::size_t CONVERT_READ_MAX = std::size_t(64) << 20;

enum class Format { Ggf, Transcript, Obf, GameFile };

// The words after --to must match exactly, in lower case. The format is left as it was when the
// word is unknown.
bool formatNamed(std::string_view name, Format& f) {
    if (name == "ggf")
        f = Format::Ggf;
    else if (name == "transcript")
        f = Format::Transcript;
    else if (name == "obf")
        f = Format::Obf;
    else if (name == "game")
        f = Format::GameFile;
    else
        return false;
    return true;
}

// Judges by the last extension, in any case, so "a.GGF" is GGF. A .txt name stands for a game
// file; there is no extension for transcripts, which need --to when written to a file.
bool formatOfName(const std::string& out, Format& f) {
    const std::string ext = std::filesystem::path(out).extension().string();
    if (equalNoCase(ext, ".ggf"))
        f = Format::Ggf;
    else if (equalNoCase(ext, ".obf"))
        f = Format::Obf;
    else if (equalNoCase(ext, ".txt"))
        f = Format::GameFile;
    else
        return false;
    return true;
}

template <std::size_t N>
std::string fieldOf(const std::array<char, N>& field) {
    // strnlen stops at the end of the array, so a field filled to its last byte without a closing
    // zero is read whole and not beyond.
    return std::string(field.data(), strnlen(field.data(), N));
}

// The game as the program holds it, its texts in UTF-8 as GGF has them; a game file's texts
// lose the '.' its writer adds.
GgfGame gameOf(GameState& game, const GameControl& control, bool fromGameFile) {
    GgfGame g;
    g.start = game.stack[0];
    auto text = [&](std::string t) {
        // Just one dot is taken off: "Smith." becomes "Smith", and a name that itself ended in a
        // dot keeps its own. It must go before the conversion to UTF-8, while the text is still as
        // the file had it.
        if (fromGameFile && !t.empty() && t.back() == '.') t.pop_back();
        return codePageToUtf8(t);
    };
    g.place = text(fieldOf(control.notesText));
    g.blackName = text(fieldOf(control.blackName));
    g.whiteName = text(fieldOf(control.whiteName));
    int last = -1;
    // The move list is replayed from stack[0], and only the moves up to the position reached are
    // copied. What follows in the list is not part of the game.
    const int reached = replayMoves(game.stack, game.moveList, 0, last);
    for (int j = 0; j < reached; ++j) g.moves.push_back(game.moveList[j]);
    return g;
}

bool readInput(const Context& ctx, const std::string& in, std::vector<GgfGame>& games,
               std::string& error) {
    // The tables come first because every branch below may parse or replay moves, which relies on
    // them.
    if (!loadTables(ctx, error)) return false;
    std::error_code ec;
    // A file of that name wins over reading the text as a position. If the lookup itself fails,
    // the text is tried as a position.
    const bool isFile = std::filesystem::exists(in, ec);
    auto game = std::make_unique<GameState>();
    GameControl control;
    if (!isFile) {
        ParsedPosition parsed;
        if (!parsePosition(in, parsed, error)) {
            error = quotedText(in) + " is neither a file nor a position: " + error;
            return false;
        }
        newGame(*game);
        // Every slot gets the parsed starting position, so no board of the new game is left behind
        // it. gameOf then starts from slot 0 and replays the moves copied below.
        for (Position& p : game->stack) p = (*parsed.stack)[0];
        for (int j = 0; j < parsed.index; ++j) game->moveList[j] = parsed.moves[j];
        games.push_back(gameOf(*game, control, false));
        return true;
    }
    std::vector<uint8_t> bytes;
    if (const ReadResult r = readWholeFile(in, bytes, CONVERT_READ_MAX); !r) {
        error = "cannot read " + in + ": " + r.message();
        return false;
    }
    // A view into bytes without a copy, so the vector must stay unchanged while the text is in
    // use.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // GGF is recognised before the test for binary bytes, so that test is never applied to a GGF
    // file. This is also the one branch that can add more than one game.
    if (looksLikeGgf(text)) {
        if (readGgfGames(text, games, error)) return true;
        error = in + ": " + error;
        return false;
    }
    // A negative result means that no such byte was found. Otherwise the message names the value
    // and the offset, which helps to tell what kind of file was given.
    if (const long i = firstBinaryByte(bytes); i >= 0) {
        error = in + " is no game file, GGF game or position: byte " +
                std::to_string(bytes[std::size_t(i)]) + " at offset " + std::to_string(i);
        return false;
    }
    const GameTextKind kind = readGameText(bytes, *game, control);
    // The closing dot is removed only when the reader says that this was a game file; other texts
    // keep theirs.
    games.push_back(gameOf(*game, control, kind == GameTextKind::GameFile));
    return true;
}

// Compares the board text used for OBF lines, so both positions are judged by what would be
// written and not by their other fields.
bool standardStart(const Position& p) {
    const GgfGame standard = standardGgfGame();
    return boardString(p) == boardString(standard.start);
}

// The position the moves lead to, as an OBF line.
std::string obfLine(const GgfGame& g) {
    auto game = std::make_unique<GameState>();
    GameControl control;
    setGgfGame(g, *game, control);
    int last = -1;
    const int reached = replayMoves(game->stack, game->moveList, 0, last);
    // The board at the point where the replay ended. For a game without moves this is slot 0, the
    // starting position.
    return boardString(game->stack[reached]) + ";";
}

// A GGF text in the font's bytes, cut to the room the program keeps for it.
template <std::size_t N>
std::string programText(const std::string& utf8, const char* what, const std::array<char, N>&) {
    // Converted before it is measured, because the room is counted in the font's bytes and a
    // letter may take several bytes in UTF-8.
    std::string text = utf8ToCodePage(utf8);
    // One byte is kept free for the closing zero. With N at 20, a text of 19 bytes fits and one of
    // 20 is cut to 19.
    if (text.size() < N) return text;
    // The note goes to stderr, so it does not mix with a game written to standard output.
    std::fprintf(stderr, "note: %s cut to %zu characters\n", what, N - 1);
    text.resize(N - 1);
    return text;
}

// Appends the games one after the other. On failure the text may already hold earlier games, so
// the caller must drop it, as convertCommand does by returning first.
bool formatOutput(const std::vector<GgfGame>& games, Format format, std::string& out,
                  std::string& error) {
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GgfGame& g = games[i];
        // The game number, counted from 1, is put in the message only when there are several games
        // to tell apart.
        const std::string which = games.size() > 1 ? "game " + std::to_string(i + 1) + ": " : "";
        switch (format) {
            case Format::Ggf:
                out += formatGgfGame(g) + "\n";
                break;
            case Format::Obf:
                out += obfLine(g) + "\n";
                break;
            case Format::Transcript:
                // A transcript is a bare list of squares and has no place for a board, so another
                // start would be lost without notice.
                if (!standardStart(g.start)) {
                    error = which + "a transcript starts from the standard start and this game " +
                            "does not (write GGF or OBF)";
                    return false;
                }
                for (Square s : g.moves) out += squareName(s);
                out += "\n";
                break;
            case Format::GameFile: {
                if (games.size() > 1) {
                    error = "a game file holds one game and the input has " +
                            std::to_string(games.size()) + " (choose one with --game N)";
                    return false;
                }
                // The loader counts the side to move from the discs.
                const int discs = discsOf(g.start, BLACK) + discsOf(g.start, WHITE);
                // An even number of discs means black and an odd one white: 4 discs give black, 5
                // give white. A start whose side to move differs would come back from the file
                // with the wrong side, so it is refused.
                if (g.start.sideToMove != (discs % 2 == 0 ? BLACK : WHITE)) {
                    error = std::string("a game file gives the move to ") +
                            (discs % 2 == 0 ? "black" : "white") +
                            " on this board, and this game starts with the other side to move";
                    return false;
                }
                // An empty control whose fields only lend their array sizes to programText, so the
                // cuts follow the program's own limits.
                const GameControl fields;
                std::vector<int16_t> moves(g.moves.begin(), g.moves.end());
                out += formatTextDiagram(programText(g.place, "the place", fields.notesText),
                                         programText(g.blackName, "black's name", fields.blackName),
                                         programText(g.whiteName, "white's name", fields.whiteName),
                                         g.start, moves, int(Symmetry::Identity));
                break;
            }
        }
    }
    return true;
}

const char* USAGE = "usage: convert IN [OUT|-] [--to ggf|transcript|obf|game] [--game N] [--force]";

int convertCommand(const Context& ctx, const std::vector<std::string>& args) {
    std::vector<std::string> names;
    std::string to;
    int pick = 0;
    bool force = false, options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last does not match its own branch and ends in
        // the usage message.
        const bool hasValue = i + 1 < args.size();
        if (options && a == "--") {  // the end of the options: a board may begin with '-'
            options = false;
        } else if (options && a == "--to" && hasValue) {
            to = args[++i];
        } else if (options && a == "--force") {
            force = true;
        } else if (options && a == "--game" && hasValue) {
            const std::string& v = args[++i];
            // At most six digits are accepted, which keeps stoi from overflowing or throwing. Any
            // other text becomes 0 and is refused with a typed 0 by the next line.
            pick = v.size() <= 6 && !v.empty() &&
                           v.find_first_not_of("0123456789") == std::string::npos
                       ? std::stoi(v)
                       : 0;
            if (pick < 1) return fail("--game takes a game number from 1");
        } else if (options && a.size() > 1 && a[0] == '-' && a.size() < 64) {
            // Reached for unknown options. A lone "-" is let through as the name of standard
            // output, and text of 64 characters or more is let through as a board whose first
            // squares are empty.
            return fail(USAGE);
        } else {
            names.push_back(a);
        }
    }
    if (names.empty() || names.size() > 2) return fail(USAGE);
    const std::string out = names.size() == 2 ? names[1] : "-";
    // Used when the output goes to standard output and no --to is given. With --to, the file's
    // extension is not looked at.
    Format format = Format::Transcript;
    if (!to.empty()) {
        if (!formatNamed(to, format)) return fail("--to takes ggf, transcript, obf or game");
    } else if (out != "-" && !formatOfName(out, format)) {
        return fail("cannot tell the format from the name " + out +
                    " (.ggf, .obf or .txt): give --to");
    }

    std::vector<GgfGame> games;
    std::string error;
    if (!readInput(ctx, names[0], games, error)) return fail(error);
    if (pick > 0) {
        // The number counts from 1, so with two games 2 is the last one accepted and is found at
        // index 1. The check must come before the list is replaced by the chosen game.
        if (std::size_t(pick) > games.size())
            return fail("the input has " + std::to_string(games.size()) + " game(s)");
        games = {games[std::size_t(pick) - 1]};
    }
    // The whole text is built before the output is opened, so a game that cannot be converted
    // leaves an existing file as it was.
    std::string text;
    if (!formatOutput(games, format, text, error)) return fail(error);

    if (out == "-") {
        printFileBytes(text);  // the file's bytes, names in the font's encoding included
        // The output is flushed here because buffered bytes may fail only when they are written
        // out, for instance on a full disk, and the exit code should show it.
        return std::fflush(stdout) == 0 ? 0 : fail("cannot write to standard output");
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    // Without --force the file is created only if it does not exist yet. The writer itself makes
    // that test, so there is no gap between a separate check and the writing.
    const WriteResult w = force ? replaceFile(out, bytes) : createFileOnce(out, bytes);
    // Tested before the general failure, so that the user is told about --force instead of getting
    // a plain write error.
    if (w.error == WriteError::Exists) return fail(out + " exists; --force replaces it");
    if (!w) return fail("cannot write " + out + ": " + w.message());
    return 0;
}

const CliCommand convertCmd("convert",
                            "convert IN [OUT|-] [--to ggf|transcript|obf|game] [--game N] "
                            "[--force]  GGF, transcripts, OBF lines and game files",
                            convertCommand);

}  // namespace
}  // namespace kelpo::cli
