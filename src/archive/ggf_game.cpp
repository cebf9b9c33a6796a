/*
 * Reads game records out of text and writes them back, with the rules of the game as the judge.
 * readGame takes one bracketed property after another and hands each move to playRecord, which
 * plays it on a running position, while the start position is kept apart. Both public readers go
 * through textStart and readGame, and differ in whether they look at the text after the first
 * game. formatGgfGame replays the stored moves through the same playRecord, so that reading and
 * writing agree on passes and legality.
 */
#include "archive/ggf_game.h"

#include <cstdlib>

#include "base/ascii_case.h"
#include "board/move.h"
#include "board/notation.h"
#include "board/position_helpers.h"

namespace kelpo {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
    return v;
}

// A field shown on one line: control bytes become blanks.
std::string fieldText(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return std::string(trimmed(out));
}

// The time of a move annotation "f5/eval/seconds"; 0 when it gives none or nonsense.
double annotatedSeconds(const std::string& value) {
    const std::size_t first = value.find('/');
    // In "f5/-2.50/3.1" the second slash is at index 8 and the number behind it gives 3.1; the
    // evaluation between the slashes is skipped.
    const std::size_t second = first == std::string::npos ? first : value.find('/', first + 1);
    if (second == std::string::npos) return 0;
    const double t = std::strtod(value.c_str() + second + 1, nullptr);
    // The comparisons also turn a NaN or an infinity into 0, which would otherwise spoil the sum
    // for the rest of the game.
    return t > 0 && t < 1e7 ? t : 0;
}

enum class Step { Played, GameOver, OutOfTurn, PassWithMove, Illegal };

// One record of the game on p: a square, or a pass (-1) of the colour. A side without a legal
// move passes first when its opponent has one, whether or not the record says so.
Step playRecord(Position& p, int colour, Square s) {
    // A side that cannot move gives way here. If black is stuck and white is not, W[d6] is tried
    // at once, B[PA] is used up by the pass alone, and B[d6] ends as OutOfTurn.
    if (mobilityOf(p, p.sideToMove) == 0) {
        const int passer = p.sideToMove;
        if (markLegalMoves(p, opponent(passer)) == 0) {
            // The test above marked the moves of the opponent in p, so the marks of the side to
            // move are put back.
            markLegalMoves(p, passer);
            return Step::GameOver;
        }
        p.sideToMove = uint8_t(opponent(passer));
        if (s < 0 && colour == passer) return Step::Played;
    }
    if (colour != p.sideToMove) return Step::OutOfTurn;
    if (s < 0) return Step::PassWithMove;
    const int n = p.emptyCount <= 60 ? p.emptyCount : 60;
    for (int i = 0; i < n; ++i) {
        // A legal empty square is stored with LEGAL_FLAG added, so one comparison checks both that
        // the square is empty and that the move is legal.
        if (p.empties[i] == s + LEGAL_FLAG) {
            Position next = p;
            makeMove(p, next, i);
            p = next;
            return Step::Played;
        }
    }
    return Step::Illegal;
}

// The board of "BO[8 <64 squares> <side>]".
bool parseBoard(std::string_view v, Position& p, std::string& error) {
    v = trimmed(v);
    if (v.size() < 2 || v[0] != '8' || !isBlank(v[1])) {
        error = "only 8 x 8 boards are read (BO[" + quotedText(v) + "])";
        return false;
    }
    p = Position{};
    int squares = 0;
    int side = 0;
    for (std::size_t i = 2; i < v.size(); ++i) {
        const char c = v[i];
        if (isBlank(c)) continue;
        // Blanks are skipped anywhere, so rows may be split or run together, and only the count of
        // 64 tells where the squares end. With one square too few, a '*' meant as the side is
        // taken for the last square, and the board is refused because the side is missing.
        if (squares == 64) {
            if (side != 0) {
                error = "text after the side to move in BO";
                return false;
            }
            side = (c == '*' || c == 'X' || c == 'x' || c == 'B' || c == 'b') ? BLACK
                   : (c == 'O' || c == 'o' || c == 'W' || c == 'w')           ? WHITE
                                                                              : -1;
            if (side < 0) {
                error = "bad side to move '" + quotedText(v.substr(i, 1)) + "' in BO";
                return false;
            }
            continue;
        }
        const int content = boardSquareContent(c);
        if (content < 0) {
            error = "bad square '" + quotedText(v.substr(i, 1)) + "' in BO";
            return false;
        }
        setSquareContent(p, squares++, content);
    }
    if (squares != 64 || side == 0) {
        error = "BO needs 64 squares and the side to move";
        return false;
    }
    // The side is set before the rebuild because the legal moves are flagged for it.
    p.sideToMove = uint8_t(side);
    if (!rebuildPosition(p)) {
        error = "a board needs at least 4 discs";
        return false;
    }
    return true;
}

// Where the text begins: after the byte order mark some editors put before UTF-8 text.
std::size_t textStart(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

bool isGameType8(std::string_view v) {
    v = trimmed(v);
    // "8r.." is a game from a random 8 x 8 start, which BO gives.
    return v == "8" || (v.size() > 1 && v[0] == '8' && v[1] == 'r');
}

// On success, at moves just past the closing ";)"; on failure it stays put. game is overwritten
// from the start and may be half filled after a failure.
bool readGame(std::string_view text, std::size_t& at, GgfGame& game, std::string& error) {
    game = standardGgfGame();
    Position now = game.start;
    std::size_t i = at;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    auto where = [&] { return " at byte " + std::to_string(i + 1); };
    skipBlanks();
    if (text.substr(i, 2) != "(;") {
        error = "no GGF game" + where() + " (a game opens with \"(;\")";
        return false;
    }
    i += 2;
    bool boardGiven = false;
    int records = 0;
    std::string value;
    for (;;) {
        skipBlanks();
        if (i >= text.size()) {
            error = "the game is not closed by \";)\"";
            return false;
        }
        if (text.substr(i, 2) == ";)") {
            at = i + 2;
            return true;
        }
        // A name ends after 8 letters; a ninth then stands where '[' is required and is an error.
        const std::size_t nameStart = i;
        while (i < text.size() && i - nameStart < 8 && text[i] >= 'A' && text[i] <= 'Z') ++i;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        skipBlanks();
        if (name.empty() || i >= text.size() || text[i] != '[') {
            error = "expected a property such as PB[name]" + where();
            return false;
        }
        ++i;
        value.clear();
        for (;; ++i) {
            if (i >= text.size()) {
                error = "the value of " + std::string(name) + " is not closed by ']'";
                return false;
            }
            char c = text[i];
            if (c == ']') break;
            // A backslash makes the next character plain text, so a\]b is read as a]b and the
            // bracket does not close the value.
            if (c == '\\' && i + 1 < text.size()) c = text[++i];
            // Tested before the character is added, so a value of exactly GGF_VALUE_MAX characters
            // still passes.
            if (value.size() == GGF_VALUE_MAX) {
                error = "the value of " + std::string(name) + " is too long";
                return false;
            }
            value += c;
        }
        ++i;

        if (name == "B" || name == "W") {
            const std::string_view v = trimmed(std::string_view(value).substr(0, value.find('/')));
            // Passes count too, so the number in a message is that of the record, not a place in
            // game.moves.
            ++records;
            const std::string number = " (move " + std::to_string(records) + ")";
            // playRecord takes -1 for a pass, so a square that cannot be parsed has to be refused
            // here before it could count as one.
            Square s = -1;
            if (!equalNoCase(v, "PA")) {
                s = parseSquare(v);
                if (s < 0) {
                    error = "bad move '" + quotedText(v) + "'" + number;
                    return false;
                }
            }
            const int colour = name == "B" ? BLACK : WHITE;
            switch (playRecord(now, colour, s)) {
                case Step::Played:
                    // An explicit pass adds no move, but its time is still counted.
                    if (s >= 0) game.moves.push_back(s);
                    game.secondsUsed[colour] += annotatedSeconds(value);
                    break;
                case Step::GameOver:
                    error = "a move after the end of the game" + number;
                    return false;
                case Step::OutOfTurn:
                    error = std::string(name == "B" ? "black" : "white") + " moves out of turn" +
                            number;
                    return false;
                case Step::PassWithMove:
                    error = "a pass with a legal move" + number;
                    return false;
                case Step::Illegal:
                    error = "illegal move " + squareName(s) + number;
                    return false;
            }
        } else if (name == "BO") {
            // Moves are replayed as they are read, so a board given later would not be the one
            // they were checked on.
            if (boardGiven || records > 0) {
                error = records > 0 ? "the board comes after the moves" : "two boards in one game";
                return false;
            }
            if (!parseBoard(value, game.start, error)) return false;
            now = game.start;
            boardGiven = true;
        } else if (name == "GM") {
            // GM and TY are checked only where they occur; a game without them is accepted.
            if (!equalNoCase(trimmed(value), "Othello")) {
                error = "not an Othello game (GM[" + quotedText(value) + "])";
                return false;
            }
        } else if (name == "TY") {
            if (!isGameType8(value)) {
                error = "only 8 x 8 Othello is read (TY[" + quotedText(value) + "])";
                return false;
            }
        } else if (name == "PC") {
            game.place = fieldText(value);
        } else if (name == "DT") {
            game.date = fieldText(value);
        } else if (name == "PB") {
            game.blackName = fieldText(value);
        } else if (name == "PW") {
            game.whiteName = fieldText(value);
        } else if (name == "RE") {
            game.result = fieldText(value);
        } else if (name == "TI") {
            game.timeControl = fieldText(value);
        }
    }
}

void appendField(std::string& out, const char* name, std::string_view v) {
    out += name;
    out += '[';
    for (char c : v) {
        // The mirror of the escape in readGame: a]b is written as a\]b and comes back unchanged.
        if (c == ']' || c == '\\') out += '\\';
        out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    out += ']';
}

}  // namespace

bool looksLikeGgf(std::string_view text) {
    std::size_t i = textStart(text);
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i, 2) == "(;";
}

GgfGame standardGgfGame() {
    GgfGame g;
    setStartRows(g.start);
    // As in parseBoard, the side to move is in place before the rebuild.
    g.start.sideToMove = BLACK;
    rebuildPosition(g.start);
    return g;
}

bool readGgfGame(std::string_view text, GgfGame& game, std::string& error, std::size_t* used) {
    std::size_t at = textStart(text);
    if (!readGame(text, at, game, error)) return false;
    // Counted from the first byte of the text, so a byte order mark and blanks before the game are
    // included.
    if (used) *used = at;
    return true;
}

bool readGgfGames(std::string_view text, std::vector<GgfGame>& games, std::string& error) {
    games.clear();
    std::size_t at = textStart(text);
    for (;;) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) break;
        GgfGame g;
        // at now stands just behind this game, where the search for the next one goes on.
        if (!readGame(text, at, g, error)) {
            error = "game " + std::to_string(games.size() + 1) + ": " + error;
            return false;
        }
        games.push_back(std::move(g));
    }
    if (games.empty()) {
        error = "no GGF game in the text";
        return false;
    }
    return true;
}

std::string formatGgfGame(const GgfGame& game) {
    std::string out = "(;";
    appendField(out, "GM", "Othello");
    if (!game.place.empty()) appendField(out, "PC", game.place);
    if (!game.date.empty()) appendField(out, "DT", game.date);
    appendField(out, "PB", game.blackName);
    appendField(out, "PW", game.whiteName);
    if (!game.result.empty()) appendField(out, "RE", game.result);
    if (!game.timeControl.empty()) appendField(out, "TI", game.timeControl);
    appendField(out, "TY", "8");
    std::string board = "8 ";
    for (Square s = 0; s < 64; ++s) {
        const int c = squareContent(game.start, s);
        board += c == BLACK ? '*' : c == WHITE ? 'O' : '-';
        // A blank closes each row, the last included, which gives the shape parseBoard reads: 8,
        // the squares, the side.
        if (s % 8 == 7) board += ' ';
    }
    board += game.start.sideToMove == WHITE ? 'O' : '*';
    appendField(out, "BO", board);

    Position p = game.start;
    for (Square s : game.moves) {
        // The move list holds no passes, so a stuck side is found by replay and its pass written
        // ahead of the next move. A pass after the last move is not written.
        if (mobilityOf(p, p.sideToMove) == 0) {
            const int passer = p.sideToMove;
            // Fails when neither side can move; the moves left over are then dropped and the text
            // is closed as usual.
            if (playRecord(p, passer, -1) != Step::Played) break;
            out += passer == BLACK ? "B[PA]" : "W[PA]";
        }
        const int mover = p.sideToMove;
        if (playRecord(p, mover, s) != Step::Played) break;
        appendField(out, mover == BLACK ? "B" : "W", squareName(s));
    }
    out += ";)";
    return out;
}

}  // namespace kelpo
