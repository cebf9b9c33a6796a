// Squares and positions as text: "a1".."h8", move transcripts and 64-character boards.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/position.h"

namespace kelpo {

std::string squareName(Square s);
// "a1".."h8" in either case; -1 when it is not a square.
Square parseSquare(std::string_view text);
// What a square of a written board holds: X, x or * black, O or o white, - or . empty; -1 for
// any other character.
int boardSquareContent(char c);
// The user's text as an error message quotes it: one line whatever it holds, and not too long.
std::string quotedText(std::string_view text);

// Text of the user's quoted in an error: one printable line whatever it holds (control and
// binary bytes as '?'), and not too long.
std::string quotedText(std::string_view text);

// A transcript from the standard start ("f5d6c3") or a 64-character board (X/x/* black, O/o
// white, -/. empty) followed by optional blanks and X/O/B/W for the side to move. Builds the
// result into stack entry 0 (a board) or entries 0..k (a transcript). On failure returns
// false and sets `error` to one line.
bool parsePosition(std::string_view text, PositionStack& stack, int& index, MoveList& moves,
                   std::string& error);

// A position read from text with the game that led to it: entry `index` of its own stack,
// reached by `moves` from entry 0.
struct ParsedPosition {
    std::unique_ptr<PositionStack> stack = std::make_unique<PositionStack>();
    int index = 0;
    MoveList moves{};
    bool fromStart = false;  // a transcript from the standard start, not a board
    Position& position() { return (*stack)[index]; }
    const Position& position() const { return (*stack)[index]; }
};

// The same into a ParsedPosition, which may be used again for the next text.
bool parsePosition(std::string_view text, ParsedPosition& out, std::string& error);

// The board as 64 characters and the side to move, the form parsePosition reads back.
std::string boardString(const Position& p);

}  // namespace kelpo
