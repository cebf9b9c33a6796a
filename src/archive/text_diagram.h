// The text diagram: a game as a printable text file, which is also the program's game file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/position.h"

namespace kelpo {

// What one cell of the diagram holds: the square's content (0, 1, 2) or a move number.
struct DiagramCell {
    int content = 0;
    int number = 0;  // 0: no listed move on this cell
    bool numbered = false;
};

// Cell i (view row i / 8, column i % 8) shows the square the view maps i to; the k-th listed
// move gets the number first + k in the cell its square maps to. Moves outside 0..63 are skipped.
std::array<DiagramCell, 64> diagramCells(const Position& p, std::span<const int16_t> moves,
                                         int first, int view);

// The file image, lines ended by CR LF. The first number is 61 minus the position's empties.
std::string formatTextDiagram(std::string_view title, std::string_view blackName,
                              std::string_view whiteName, const Position& p,
                              std::span<const int16_t> moves, int view);

// Creates the file; 1 when it was written whole, 0 otherwise.
int writeTextDiagram(const char* fileName, std::string_view title, std::string_view blackName,
                     std::string_view whiteName, const Position& p, std::span<const int16_t> moves,
                     int view);

}  // namespace kelpo
