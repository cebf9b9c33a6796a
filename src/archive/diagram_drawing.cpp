/*
 * Paints a game position on a Screen in two forms, a text-style grid and a picture of the board
 * with discs. Both work in pixel offsets from the caller's (x, y) and keep no state between calls.
 * Later strokes cover earlier ones, so each form goes from grid to contents to move numbers. The
 * text grid takes its cells from diagramCells, which is given the view; the picture applies the
 * view itself and looks up other stack entries for changed discs and for the colours of moves
 * still to come.
 */
#include "archive/diagram_drawing.h"

#include <cstdio>
#include <string>

#include "archive/text_diagram.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {
namespace {

void rect(Screen& s, int x1, int y1, int x2, int y2, int16_t colour) {
    fillRect(s, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), colour);
}

void text(Screen& s, std::string_view t, int x, int y, int16_t align, int16_t colour,
          int16_t field = -1) {
    // drawText takes a C string, and a string_view need not end in a zero byte, hence the copy.
    const std::string z(t);
    drawText(s, z.c_str(), int16_t(x), int16_t(y), align, colour, field);
}

// A text followed by the period that keeps its line from being empty.
std::string withPeriod(std::string_view t) {
    std::string z(t);
    z += '.';
    return z;
}

int emptySquares(const Position& p) {
    int n = 0;
    for (Square sq = 0; sq < 64; ++sq) n += squareContent(p, sq) == EMPTY;
    return n;
}

// A disc of the picture, or with `square` the filled square that marks a change; (ox, oy) is
// the cell's origin.
void drawPiece(Screen& s, int ox, int oy, int colour, bool square) {
    if (square) {
        rect(s, ox + 19, oy + 33, ox + 39, oy + 53, 0);
        // One pixel smaller on each side, so the black square beneath remains as an outline.
        if (colour == WHITE) rect(s, ox + 20, oy + 34, ox + 38, oy + 52, 15);
    } else {
        fillDisc(s, int16_t(ox + 29), int16_t(oy + 43), 11, 0);
        if (colour == WHITE) fillDisc(s, int16_t(ox + 29), int16_t(oy + 43), 10, 15);
    }
}

}  // namespace

void drawTextPreview(Screen& s, int16_t x, int16_t y, const DiagramTexts& texts, const Position& p,
                     std::span<const int16_t> moves, int view) {
    // A named object, so that it lasts until the function returns and spans all the drawing.
    PointerHidden hidden(s);
    text(s, withPeriod(texts.title), x + 10, y + 16, 0, 15, int16_t(210 * 16 + 8));
    text(s, withPeriod(texts.blackName), x + 10, y + 27, 0, 15);
    text(s, withPeriod(texts.whiteName), x + 10, y + 38, 0, 15);
    for (int k = 0; k <= 8; ++k) {
        rect(s, x + 10, y + 45 + 22 * k, x + 10 + 207, y + 45 + 22 * k, 15);
        rect(s, x + 10 + 26 * k, y + 45, x + 10 + 26 * k, y + 45 + 175, 15);
    }
    // With 60 empty squares the first listed move is number 1, with 52 it is number 9.
    const auto cells = diagramCells(p, moves, 61 - emptySquares(p), view);
    for (int i = 0; i < 64; ++i) {
        const int cx = x + 23 + 26 * (i % 8), cy = y + 60 + 22 * (i / 8);
        const int content = cells[i].content;
        text(s, content == BLACK ? "X" : content == WHITE ? "O" : ".", cx, cy, 1, 15);
    }
    // A second pass, because the numbers go over the marks already drawn in their cells.
    for (int i = 0; i < 64; ++i) {
        if (!cells[i].numbered) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%2d", cells[i].number);
        text(s, number, x + 23 + 26 * (i % 8), y + 60 + 22 * (i / 8), 1, 15, int16_t(14 * 16 + 8));
    }
}

void drawBoardDiagram(Screen& s, int16_t x, int16_t y, const BoardDiagram& d) {
    if (d.position < 0 || std::size_t(d.position) >= d.stack.size()) return;
    const Position& p = d.stack[std::size_t(d.position)];
    // An index outside the stack, such as -1, falls back to the counts of the position shown.
    const Position& counted = d.counting >= 0 && std::size_t(d.counting) < d.stack.size()
                                  ? d.stack[std::size_t(d.counting)]
                                  : p;
    // The first entry has no predecessor, so nothing counts as changed there.
    const Position* before = d.position > 0 ? &d.stack[std::size_t(d.position) - 1] : nullptr;
    PointerHidden hidden(s);

    // The fill comes before the lines, which it would otherwise cover. Its 239 pixels a side are
    // eight cells of 29 and seven lines of 1.
    if (d.green) rect(s, x + 25, y + 39, x + 263, y + 277, 10);
    // The frame, two pixels thick, and the lines between the cells.
    rect(s, x + 23, y + 37, x + 265, y + 38, 0);
    rect(s, x + 23, y + 39, x + 24, y + 277, 0);
    rect(s, x + 264, y + 39, x + 265, y + 277, 0);
    rect(s, x + 23, y + 278, x + 265, y + 279, 0);
    for (int k = 0; k < 7; ++k) {
        rect(s, x + 25, y + 68 + 30 * k, x + 263, y + 68 + 30 * k, 0);
        rect(s, x + 54 + 30 * k, y + 39, x + 54 + 30 * k, y + 277, 0);
    }
    // Marks of 5 x 5 pixels centred on line crossings: 82 + 2 is 84, the vertical line for k = 1.
    for (int dy : {96, 216})
        for (int dx : {82, 202}) rect(s, x + dx, y + dy, x + dx + 4, y + dy + 4, 0);
    // The labels ignore the view: A and 1 stay at the top left however the squares are turned.
    for (int k = 0; k < 8; ++k) {
        const char letter[2] = {char('A' + k), 0}, digit[2] = {char('1' + k), 0};
        text(s, letter, x + 39 + 30 * k, y + 33, 1, 0);
        text(s, digit, x + 12, y + 57 + 30 * k, 0, 0);
    }

    fillDisc(s, int16_t(x + 17), int16_t(y + 291), 5, 0);
    fillDisc(s, int16_t(x + 17), int16_t(y + 306), 5, 0);
    fillDisc(s, int16_t(x + 17), int16_t(y + 306), 4, 15);
    text(s, d.texts.blackName, x + 35, y + 295, 0, 0);
    text(s, d.texts.whiteName, x + 35, y + 310, 0, 0);
    char count[8];
    std::snprintf(count, sizeof count, "%2d", discsOf(counted, BLACK));
    text(s, count, x + 225, y + 295, 2, 0);
    std::snprintf(count, sizeof count, "%2d", discsOf(counted, WHITE));
    text(s, count, x + 225, y + 310, 2, 0);
    text(s, d.texts.title, x + 138, y + 18, 1, 0, int16_t(250 * 16 + 15));

    // The origin lies up and left of the cell, and drawPiece adds the rest: cell 10 gives (x + 70,
    // y + 40), so its disc is centred on (x + 99, y + 83).
    auto origin = [&](int cell, int& ox, int& oy) {
        ox = x + 10 + 30 * (cell % 8);
        oy = y + 10 + 30 * (cell / 8);
    };
    for (int cell = 0; cell < 64; ++cell) {
        const Square sq = applySymmetry(d.view, cell);
        const int content = squareContent(p, sq);
        if (content == EMPTY) continue;
        // Both a newly placed disc and a turned one differ from the entry before.
        const bool changed = d.markChanges && before && squareContent(*before, sq) != content;
        int ox, oy;
        origin(cell, ox, oy);
        drawPiece(s, ox, oy, content, changed);
    }
    for (std::size_t k = 0; k < d.moves.size(); ++k) {
        const int sq = d.moves[k];
        // A skipped entry still uses up its number: with first = 5, the moves 19, -1, 26 show 5
        // and 7.
        if (sq < 0 || sq > 63) continue;
        int colour = squareContent(p, sq);
        if (colour == EMPTY) {
            // Not on the board yet: the colour of the side that will play it.
            const std::size_t at = std::size_t(d.position) + k;
            colour = at < d.stack.size() ? d.stack[at].sideToMove : BLACK;
            if (colour != WHITE) colour = BLACK;
        }
        int ox, oy;
        // Here the symmetry takes a square to its cell, above a cell to its square; the two agree
        // only for a view that is its own inverse.
        origin(applySymmetry(d.view, sq), ox, oy);
        drawPiece(s, ox, oy, colour, d.markChanges);
        char number[8];
        std::snprintf(number, sizeof number, "%d", d.first + int(k));
        text(s, number, ox + 30, oy + 47, 1, colour == WHITE ? 0 : 15);
    }
}

}  // namespace kelpo
