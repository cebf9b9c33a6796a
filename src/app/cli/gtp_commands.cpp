// gtp: the Go Text Protocol as Othello engines speak it, so that other engines and referees can
// play against the program. Moves are chosen exactly as in a game on the board screen.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/engine_move.h"
#include "app/cli/input_lines.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "devices/game_clocks.h"
#include "platform/ticks.h"

namespace kelpo::cli {
namespace {

constexpr int DEFAULT_MINUTES = 5;  // the limit of a first start

const char* const COMMANDS[] = {
    "protocol_version", "name",        "version",       "known_command", "list_commands", "quit",
    "boardsize",        "clear_board", "komi",          "play",          "genmove",       "undo",
    "showboard",        "final_score", "time_settings", "time_left"};

struct Reply {
    bool ok;
    std::string text;
};
Reply success(std::string text = "") {
    return {true, std::move(text)};
}
Reply error(std::string text) {
    return {false, std::move(text)};
}

// 1 black, 2 white, 0 not a colour.
int parseColour(std::string c) {
    for (char& ch : c) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (c == "b" || c == "black") return BLACK;
    if (c == "w" || c == "white") return WHITE;
    return 0;
}

bool parseNumber(const std::string& s) {
    if (s.empty() || s.size() > 32) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0, digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else if (s[i] == '.' && ++dots == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

class GtpSession {
  public:
    // `minutes` 0: the program's clock does not run (a fixed level that no manager times).
    GtpSession(int level, int minutes, std::filesystem::path bookPath)
        : level_(level), bookPath_(std::move(bookPath)) {
        own_.mainTicks = (minutes > 0 ? minutes : DEFAULT_MINUTES) * TICKS_PER_MINUTE;
        ownRunning_ = minutes > 0;
        settings_ = own_;
        running_ = ownRunning_;
        clearBoard();
    }

    Reply handle(const std::vector<std::string>& words, bool& quit);

  private:
    Position& current() { return game_.current(); }
    bool gameOver() { return game_.gameOver(); }
    // Makes `colour` the side to move by an implicit pass of the other side, when that side has
    // no move; false when it is not `colour`'s turn.
    bool bringToMove(int colour) { return current().sideToMove == colour || game_.pass(); }
    void resetClocks() {
        clocks_[BLACK].reset(settings_);
        clocks_[WHITE].reset(settings_);
    }
    void clearBoard() {
        game_.reset();
        resetClocks();
    }
    Reply play(const std::vector<std::string>& args);
    Reply genmove(const std::vector<std::string>& args);
    Reply undo();
    Reply timeSettings(const std::vector<std::string>& args);
    Reply timeLeft(const std::vector<std::string>& args);
    std::string showboard();
    std::string finalScore();

    int level_;
    std::filesystem::path bookPath_;
    EngineGame game_;
    // The program's own clock (--minutes), and the one a manager set with time_settings.
    TimeSettings own_, settings_;
    bool ownRunning_ = false, running_ = false;
    MatchClock clocks_[3];
    SteadyTicks ticks_;
};

Reply GtpSession::play(const std::vector<std::string>& args) {
    if (args.size() != 2) return error("syntax error");
    const int colour = parseColour(args[0]);
    if (colour == 0) return error("syntax error");
    std::string m = args[1];
    for (char& ch : m) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (m == "pass") {
        Position& p = current();
        if (mobilityOf(p, colour) != 0) return error("illegal move");
        // A pass of the side to move hands the turn over; anything else changes nothing.
        if (p.sideToMove == colour) game_.pass();
        return success();
    }
    const Square s = parseSquare(m);
    if (s < 0) return error("syntax error");
    if (!bringToMove(colour) || !game_.play(s)) return error("illegal move");
    return success();
}

Reply GtpSession::genmove(const std::vector<std::string>& args) {
    if (args.size() != 1) return error("syntax error");
    const int colour = parseColour(args[0]);
    if (colour == 0) return error("syntax error");
    if (gameOver()) return success("pass");
    if (mobilityOf(current(), colour) == 0) {
        // The colour asked for has no move: it passes, and the turn goes to the other side.
        if (current().sideToMove == colour) game_.pass();
        return success("pass");
    }
    if (!bringToMove(colour)) return error("it is not " + args[0] + "'s turn");

    // Only the program's own thinking is charged: the time since the last command goes to
    // nobody.
    const int32_t start = ticks_.now();
    MatchClock& clock = clocks_[colour];
    EngineMoveRequest request;
    request.stack = &game_.stack();
    request.moves = &game_.moves();
    request.index = game_.index();
    request.level = level_;
    request.book = bookPath_;
    request.available = clock.forThisMove();
    request.total = clock.total();
    const EngineMove move = engineMove(request);
    if (running_) clock.charge(ticks_.now() - start);
    if (move.kind == EngineMove::Kind::Pass) return success("pass");
    // Out of time the program stops playing; over GTP that is giving the game up.
    if (move.kind == EngineMove::Kind::Resign || !game_.play(move.square)) return success("resign");
    return success(squareName(move.square));
}

// Numbers of seconds and stones; GTP gives whole numbers, some managers fractions of seconds.
bool parseAmount(const std::string& text, bool whole, double& out) {
    if (!parseNumber(text) || text[0] == '-') return false;
    if (whole && text.find('.') != std::string::npos) return false;
    out = std::strtod(text.c_str(), nullptr);
    return out < 1e9;
}

Reply GtpSession::timeSettings(const std::vector<std::string>& args) {
    double main = 0, period = 0, stones = 0;
    if (args.size() != 3 || !parseAmount(args[0], false, main) ||
        !parseAmount(args[1], false, period) || !parseAmount(args[2], true, stones))
        return error("syntax error");
    if ((period > 0 && stones == 0) || (main == 0 && period == 0)) {
        // No time limits: the program keeps its own pace.
        settings_ = own_;
        running_ = ownRunning_;
    } else {
        settings_ = {secondsToTicks(main), secondsToTicks(period), int(stones)};
        running_ = true;
    }
    resetClocks();
    return success();
}

Reply GtpSession::timeLeft(const std::vector<std::string>& args) {
    double seconds = 0, stones = 0;
    const int colour = args.size() == 3 ? parseColour(args[0]) : 0;
    if (colour == 0 || !parseAmount(args[1], false, seconds) || !parseAmount(args[2], true, stones))
        return error("syntax error");
    clocks_[colour].setLeft(secondsToTicks(seconds), int(stones));
    running_ = true;
    return success();
}

Reply GtpSession::undo() {
    if (game_.index() == 0) return error("cannot undo");
    const MoveList& moves = game_.moves();
    std::vector<Square> keep(moves.begin(), moves.begin() + game_.index() - 1);
    const MatchClock clocks[2] = {clocks_[BLACK], clocks_[WHITE]};
    clearBoard();
    clocks_[BLACK] = clocks[0];
    clocks_[WHITE] = clocks[1];
    for (Square s : keep) {
        game_.pass();
        game_.play(s);
    }
    return success();
}

std::string GtpSession::showboard() {
    const Position& p = current();
    std::string out = "\n  a b c d e f g h\n";
    for (int r = 0; r < 8; ++r) {
        out += char('1' + r);
        for (int c = 0; c < 8; ++c) {
            static const char marks[] = ".XO?";
            out += ' ';
            out += marks[squareContent(p, 8 * r + c) & 3];
        }
        out += ' ';
        out += char('1' + r);
        out += '\n';
    }
    out += "  a b c d e f g h\n";
    char line[80];
    std::snprintf(line, sizeof line, "black %d white %d, %s", discsOf(p, BLACK), discsOf(p, WHITE),
                  gameOver()              ? "game over"
                  : p.sideToMove == BLACK ? "black to move"
                                          : "white to move");
    return out + line;
}

// The margin of the discs on the board, as the program reports a finished game: empty squares
// count for nobody.
std::string GtpSession::finalScore() {
    const int d = finalMargin(current(), BLACK);
    if (d == 0) return "0";
    return (d > 0 ? "B+" : "W+") + std::to_string(d > 0 ? d : -d);
}

Reply GtpSession::handle(const std::vector<std::string>& words, bool& quit) {
    const std::string& cmd = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (cmd == "protocol_version") return success("2");
    if (cmd == "name") return success("KELPO");
    if (cmd == "version") return success("5.3");
    if (cmd == "known_command") {
        if (args.size() != 1) return error("syntax error");
        for (const char* c : COMMANDS)
            if (args[0] == c) return success("true");
        return success("false");
    }
    if (cmd == "list_commands") {
        std::string out;
        for (const char* c : COMMANDS) out += std::string(out.empty() ? "" : "\n") + c;
        return success(out);
    }
    if (cmd == "quit") {
        quit = true;
        return success();
    }
    if (cmd == "boardsize") {
        if (args.size() != 1 || !parseNumber(args[0])) return error("syntax error");
        return args[0] == "8" ? success() : error("unacceptable size");
    }
    if (cmd == "clear_board") {
        clearBoard();
        return success();
    }
    if (cmd == "komi") {
        if (args.size() != 1 || !parseNumber(args[0])) return error("syntax error");
        return success();
    }
    if (cmd == "play") return play(args);
    if (cmd == "genmove") return genmove(args);
    if (cmd == "undo") return undo();
    if (cmd == "showboard") return success(showboard());
    if (cmd == "final_score") return success(finalScore());
    if (cmd == "time_settings") return timeSettings(args);
    if (cmd == "time_left") return timeLeft(args);
    return error("unknown command");
}

// Control characters other than tabs and line ends are dropped, tabs become blanks and
// everything after '#' is a comment.
std::vector<std::string> splitLine(const std::string& raw) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : raw) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (ch == '#') break;
        if (ch == '\t' || ch == ' ' || ch == '\r' || ch == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else if (u >= 32 && u != 127) {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool parseLevelArgs(const std::vector<std::string>& args, int& level, int& minutes,
                    std::string& why) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            why = args[i] + " needs a value";
            return false;
        }
        int v = 0;
        try {
            std::size_t used = 0;
            v = std::stoi(args[i + 1], &used);
            if (used != args[i + 1].size()) throw 0;
        } catch (...) {
            why = "bad value '" + args[i + 1] + "'";
            return false;
        }
        if (args[i] == "--level") {
            if (v != 0 && (v < 6 || v > 15)) {
                why = "level must be 0 or 6..15";
                return false;
            }
            level = v;
        } else if (args[i] == "--minutes") {
            if (v < 1 || v > 99) {
                why = "minutes must be 1..99";
                return false;
            }
            minutes = v;
        } else {
            why = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

int gtpCommand(const Context& ctx, const std::vector<std::string>& args) {
    int level = -1, minutes = 0;
    std::string why;
    if (!parseLevelArgs(args, level, minutes, why)) return fail(why);
    // As the program starts without a configuration file: by the clock, five minutes a side.
    if (level < 0) level = 0;
    if (level == 0 && minutes == 0) minutes = DEFAULT_MINUTES;
    if (!loadTables(ctx, why)) return fail(why);

    GtpSession session(level, minutes, ctx.dir / "K5Albero.Dat");
    std::string line;
    bool quit = false;
    for (InputLine got; !quit && (got = readInputLine(stdin, line)) != InputLine::End;) {
        if (got == InputLine::TooLong) {
            // Too long for any command: malformed, answered as such without an id.
            std::fputs("? line too long\n\n", stdout);
            std::fflush(stdout);
            continue;
        }
        std::vector<std::string> words = splitLine(line);
        if (words.empty()) continue;
        std::string id;
        if (std::isdigit(static_cast<unsigned char>(words[0][0]))) {
            bool digits = words[0].size() <= 9;
            for (char ch : words[0])
                digits = digits && std::isdigit(static_cast<unsigned char>(ch));
            if (digits) {
                id = words[0];
                words.erase(words.begin());
            }
        }
        Reply r = words.empty() ? error("syntax error") : session.handle(words, quit);
        std::string out = (r.ok ? "=" : "?") + id;
        if (!r.text.empty()) out += (r.text[0] == '\n' ? "" : " ") + r.text;
        std::fputs(out.c_str(), stdout);
        std::fputs("\n\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}

const CliCommand gtpCmd("gtp",
                        "gtp [--level L] [--minutes M]   play over the Go Text Protocol on stdin",
                        gtpCommand);

}  // namespace
}  // namespace kelpo::cli
