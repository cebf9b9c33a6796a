// GGF game records, the text form of the game servers: "(;GM[Othello]PB[..]PW[..]BO[8 ..]B[f5]
// W[d6]..;)", one or more games in a text. Read from untrusted text: every field is bounded and
// every move is replayed before a game is accepted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "board/position.h"

namespace kelpo {

struct GgfGame {
    // The board the game starts from (the standard start when the record gives none), recounted
    // with the legal moves of its side to move flagged.
    Position start{};
    std::string place;        // PC
    std::string date;         // DT
    std::string blackName;    // PB
    std::string whiteName;    // PW
    std::string result;       // RE, as written
    std::string timeControl;  // TI, as written ("15:00", "5:00//2:00")
    // The squares played, in order. Passes are not listed: a side without a legal move passes,
    // as in the program's own move list.
    std::vector<Square> moves;
    // The time each colour took, as the records' annotations ("B[f5/-2.50/3.1]") add up, in
    // seconds; 1 black, 2 white.
    double secondsUsed[3] = {0, 0, 0};

    int sideToMove() const { return start.sideToMove; }
};

// Longest property value read; a longer one makes the game malformed.
constexpr std::size_t GGF_VALUE_MAX = 4096;

// True when the text, after blanks, opens a GGF game: how a file is recognised by its content.
bool looksLikeGgf(std::string_view text);

// The first game of the text. `used` (when given) receives how many bytes it took. On failure
// returns false with a one-line `error`. Properties other than those above, the evaluations of
// the move annotations ("B[f5/-2.50/3.1]") and explicit passes ("PA") are read and dropped.
bool readGgfGame(std::string_view text, GgfGame& game, std::string& error,
                 std::size_t* used = nullptr);

// Every game of the text, which may hold nothing else but blanks between them. On failure the
// error names the game and `games` holds the games before it.
bool readGgfGames(std::string_view text, std::vector<GgfGame>& games, std::string& error);

// One game on one line, without a line end: the moves of the game that are legal are written,
// with "PA" for each pass, and writing stops at the first that is not. Empty fields are left out
// except the two names.
std::string formatGgfGame(const GgfGame& game);

// The standard start, black to move.
GgfGame standardGgfGame();

}  // namespace kelpo
