// Opening names: "K5APRE.Dat" holds one opening a line, the moves in columns 0..59 (pairs of a
// column letter and a row digit, no separators) and the name from column 60. Openings are
// matched through an in-memory copy of the book seed, so that a line written in one
// orientation names the game in all four and across the transpositions the seed joins.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/file_read.h"
#include "board/position.h"

namespace kelpo {

inline constexpr const char* OPENINGS_FILE_NAME = "K5APRE.Dat";
constexpr int OPENING_MOVES_COLUMNS = 60;  // 30 moves
constexpr int OPENING_MAX_MOVES = 30;
constexpr int OPENING_LINE_LENGTH = 110;  // the name is columns 60..109
constexpr int OPENING_TREE_SIZE = 81;     // the seed, the header and one path of 30 moves
// The shipped file is some 20 KB; one much larger is not a names file and is not read (it would
// be read on every pass of the program).
constexpr std::size_t OPENINGS_FILE_MAX = std::size_t(1) << 20;

struct OpeningNode {
    int16_t move = 0;  // Square in book orientation
    int16_t symmetry = 1;
    int16_t nextSibling = 0;
    int16_t firstChild = 0;
};
// Node 0 is the header: firstChild the root chain, nextSibling the next free node.
using OpeningTree = std::array<OpeningNode, OPENING_TREE_SIZE>;

// The book seed's moves, symmetries and links, next free node 51.
void initOpeningTree(OpeningTree& tree);

// Follows the first n board moves from the root as the book walk does and appends the missing
// nodes; returns the node of the n-th move, 0 for n = 0, -1 when the tree has no room left.
int addGamePath(std::span<const int16_t> moves, int n, OpeningTree& tree);

// Whether the first n moves of another game lead to `target` or to a node sharing target's
// first child. Moves are one byte each, 10 * row + column counted from 1 (the game database's
// encoding). n = 0 always matches.
int matchesGamePath(std::span<const uint8_t> moves, int n, const OpeningTree& tree, int target);

// Fills the 60-entry move list with the moves of the first opening whose name is a beginning
// of `name` (without regard to case), -1 after them. Without a matching line the list is left
// unchanged. Lines without a name (shorter than 61 characters) are never taken.
void loadOpeningMoves(std::span<const uint8_t> text, std::string_view name,
                      std::span<int16_t> moves);
// The file versions read the file first (recogniseOpening only from two moves on): one that is
// missing, not a regular file or larger than OPENINGS_FILE_MAX names nothing, and the result
// says why.
ReadResult loadOpeningMoves(const std::filesystem::path& file, std::string_view name,
                            std::span<int16_t> moves);

// The name of the longest opening whose whole move sequence starts the game (the first in the
// file among equally long ones), or an empty name; nothing is named before two moves. Lines
// without a name name nothing.
void recogniseOpening(std::span<const uint8_t> text, std::span<const int16_t> moves, int count,
                      OpeningTree& tree, std::string& nameOut);
ReadResult recogniseOpening(const std::filesystem::path& file, std::span<const int16_t> moves,
                            int count, OpeningTree& tree, std::string& nameOut);

// The moves of a line, at most 30: pairs while the pair's first character is above a blank.
int openingLineMoves(std::string_view line, std::span<int16_t, OPENING_MAX_MOVES> out);

// The file's lines as the program's text reader sees them: control characters before a line
// and empty lines skipped, tabs as blanks, other control characters dropped, 128 kept.
class TextLines {
  public:
    explicit TextLines(std::span<const uint8_t> text) : text_(text) {}
    bool next(std::string& line);

  private:
    std::span<const uint8_t> text_;
    std::size_t at_ = 0;
};

}  // namespace kelpo
