/*
 * Turns squares, boards and move transcripts into text and back. Input is trimmed, then judged to
 * be a board or a transcript: a board fills stack entry 0 square by square, while a transcript is
 * played out from the start position, one stack entry a move, with passes put in where needed.
 * Errors quote the user's text through quotedText, which keeps them to one short printable line.
 */
#include "board/notation.h"

#include <cctype>

#include "board/position_helpers.h"

namespace kelpo {

std::string squareName(Square s) {
    if (s < 0 || s > 63) return "--";
    // Square 19 is column 3 of row 2, so it gives "d3".
    return {char('a' + s % 8), char('1' + s / 8)};
}

Square parseSquare(std::string_view text) {
    if (text.size() != 2) return -1;
    // The cast is needed because tolower is undefined for a negative char.
    const int c = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    const int r = text[1] - '1';
    if (c < 0 || c > 7 || r < 0 || r > 7) return -1;
    return 8 * r + c;
}

std::string quotedText(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += u < 32 || u >= 127 ? '?' : c;
    }
    if (text.size() > 40) out += "...";
    return out;
}

int boardSquareContent(char c) {
    if (c == 'X' || c == 'x' || c == '*') return BLACK;
    if (c == 'O' || c == 'o') return WHITE;
    if (c == '-' || c == '.') return EMPTY;
    return -1;
}

namespace {

// After a move, a side with no legal move passes when the opponent has one.
void passIfNeeded(Position& p) {
    // The pass is made in place: it takes no stack entry and no place in the move list.
    if (mobilityOf(p, p.sideToMove) != 0) return;
    const int other = opponent(p.sideToMove);
    // Marking the opponent overwrites the side to move's marks, so when neither side can move they
    // are made again below.
    if (markLegalMoves(p, other) != 0)
        p.sideToMove = uint8_t(other);
    else
        markLegalMoves(p, p.sideToMove);
}

// The text must have at least 64 characters, as isBoardText ensures, since the loop indexes it
// unchecked.
bool parseBoard(std::string_view text, Position& p, std::string& error) {
    p = Position{};
    for (int i = 0; i < 64; ++i) {
        const char ch = text[i];
        const int content = boardSquareContent(ch);
        if (content < 0) {
            error = "bad board character '" + quotedText(std::string_view(&ch, 1)) + "' at " +
                    squareName(i);
            return false;
        }
        setSquareContent(p, i, content);
    }
    std::string_view rest = text.substr(64);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    // Black moves when the text names no side.
    int side = BLACK;
    if (!rest.empty()) {
        const char ch = char(std::toupper(static_cast<unsigned char>(rest.front())));
        if (ch == 'X' || ch == 'B')
            side = BLACK;
        else if (ch == 'O' || ch == 'W')
            side = WHITE;
        else {
            error = "bad side to move '" + quotedText(rest) + "'";
            return false;
        }
        rest.remove_prefix(1);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
            rest.remove_prefix(1);
        if (!rest.empty()) {
            error = "unexpected text after the side to move";
            return false;
        }
    }
    p.sideToMove = uint8_t(side);
    if (!recountPosition(p)) {
        error = "a board needs at least 4 discs";
        return false;
    }
    // A list entry has a single legal flag, so the side to move is marked last. A side without a
    // move keeps the turn here, unlike in a transcript.
    markLegalMoves(p, opponent(side));
    markLegalMoves(p, side);
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// A board has no digits; a transcript of 32 moves or more is as long as one.
bool isBoardText(std::string_view text) {
    // A board cut to 63 characters counts as a transcript and fails there on its odd length.
    return text.size() >= 64 && text.find_first_of("12345678") == std::string_view::npos;
}

}  // namespace

bool parsePosition(std::string_view text, PositionStack& stack, int& index, MoveList& moves,
                   std::string& error) {
    text = trimmed(text);
    moves.fill(-1);
    index = 0;
    if (isBoardText(text)) return parseBoard(text, stack[0], error);

    // Empty text ends here as a transcript of no moves: the start position, index 0 and success.
    stack[0] = Position{};
    resetGameState(stack, moves);
    rebuildPosition(stack[0]);
    if (text.size() % 2 != 0) {
        error = "a transcript is a sequence of squares such as f5d6c3";
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const Square s = parseSquare(text.substr(i, 2));
        if (s < 0) {
            error = "bad square '" + quotedText(text.substr(i, 2)) + "'";
            return false;
        }
        // On failure index and moves still describe the part of the game played so far.
        if (!playSquare(stack[index], stack[index + 1], s)) {
            error = "illegal move " + squareName(s) + " at move " + std::to_string(i / 2 + 1);
            return false;
        }
        // moves[k] leads from entry k to entry k + 1, so it is stored before index advances.
        moves[index] = int16_t(s);
        ++index;
        passIfNeeded(stack[index]);
    }
    return true;
}

bool parsePosition(std::string_view text, ParsedPosition& out, std::string& error) {
    // Trimmed as the other overload does, so both judge the same text; set even when parsing then
    // fails.
    out.fromStart = !isBoardText(trimmed(text));
    return parsePosition(text, *out.stack, out.index, out.moves, error);
}

std::string boardString(const Position& p) {
    std::string out(64, '-');
    for (int s = 0; s < 64; ++s) {
        const int c = squareContent(p, s);
        out[s] = c == BLACK ? 'X' : c == WHITE ? 'O' : '-';
    }
    out += p.sideToMove == WHITE ? " O" : " X";
    return out;
}

}  // namespace kelpo
