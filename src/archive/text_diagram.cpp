/*
 * Renders a position and the moves that follow it as fixed-width text and writes that text out in
 * one piece. diagramCells lays the squares out in the chosen view and puts the move numbers over
 * them. formatTextDiagram then prints those cells as boxes below three text lines, and
 * writeTextDiagram hands the finished string to replaceFile.
 */
#include "archive/text_diagram.h"

#include <cstdio>

#include "base/safe_file.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"

namespace kelpo {

std::array<DiagramCell, 64> diagramCells(const Position& p, std::span<const int16_t> moves,
                                         int first, int view) {
    std::array<DiagramCell, 64> cells{};
    for (int i = 0; i < 64; ++i) cells[i].content = squareContent(p, applySymmetry(view, i));
    for (std::size_t k = 0; k < moves.size(); ++k) {
        const int s = moves[k];
        if (s < 0 || s > 63) continue;
        DiagramCell& c = cells[applySymmetry(view, s)];
        // The number follows the move's place in the list, so a skipped entry still uses one up:
        // with first 1, the moves 19, -1, 26 give the numbers 1 and 3. A square listed twice keeps
        // the later number.
        c.number = first + int(k);
        c.numbered = true;
    }
    return cells;
}

std::string formatTextDiagram(std::string_view title, std::string_view blackName,
                              std::string_view whiteName, const Position& p,
                              std::span<const int16_t> moves, int view) {
    static constexpr const char* border = "*----+----+----+----+----+----+----+----*\r\n";
    static constexpr const char* divider = "|----+----+----+----+----+----+----+----|\r\n";
    std::string out;
    // Each text ends in "." so that an empty one still leaves a line the reader will not skip.
    for (std::string_view text : {title, blackName, whiteName}) {
        out += text;
        out += ".\r\n";
    }
    out += border;
    int empties = 0;
    for (int s = 0; s < 64; ++s) empties += squareContent(p, s) == EMPTY;
    // A position with 60 empties starts the numbering at 1, one with 50 empties at 11.
    const auto cells = diagramCells(p, moves, 61 - empties, view);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const DiagramCell& c = cells[8 * row + col];
            char text[16];
            if (c.numbered)
                std::snprintf(text, sizeof text, "%2d", c.number);
            else
                std::snprintf(text, sizeof text, "%s",
                              c.content == BLACK   ? "X"
                              : c.content == WHITE ? "O"
                                                   : ".");
            char cell[24];
            // Five characters per cell, as wide as one "*----" piece of the border, so the columns
            // line up for numbers of up to two digits.
            std::snprintf(cell, sizeof cell, "| %2s ", text);
            out += cell;
        }
        out += "|\r\n";
        out += row < 7 ? divider : border;
    }
    return out;
}

int writeTextDiagram(const char* fileName, std::string_view title, std::string_view blackName,
                     std::string_view whiteName, const Position& p, std::span<const int16_t> moves,
                     int view) {
    const std::string text = formatTextDiagram(title, blackName, whiteName, p, moves, view);
    return replaceFile(fileName, text) ? 1 : 0;
}

}  // namespace kelpo
