/*
 * Draws a position on a large board and four small ones, each seen through its own orientation.
 * Every board remembers in cells what its view cells show, so drawBoardDiscs paints just the
 * differences, and the cursor, cross and number routines read the same cells to choose colours or
 * skip squares. Discs must therefore be brought up to date before anything is laid over them, and
 * the cells must be reset whenever the background under them is replaced.
 */
#include "control/board_view.h"

#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "control/pass_display.h"
#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {
// The origin is the centre of the top left cell, not its corner, so this is a cell's centre: on
// the main board v = 19 is column 3, x = 118 + 3 * 44 = 250.
int cx(const PlayBoard& d, int v) {
    return d.originX + (v % 8) * d.cellSize;
}
int cy(const PlayBoard& d, int v) {
    return d.originY + (v / 8) * d.cellSize;
}
}  // namespace

// Board 1 starts in colour 10 because the main board starts in orientation 1. The show flag in
// legalMarks[64] is left as it was.
void resetPlayBoards(PlayBoards& b) {
    PlayBoard& main = b.boards[0];
    main.originX = 118;
    main.originY = 44;
    main.cellSize = 44;
    main.discRadius = 18;
    main.colours = {2, 0, 15};
    main.orientation = 1;
    for (int k = 1; k <= 4; ++k) {
        PlayBoard& d = b.boards[size_t(k)];
        d.originX = 9;
        d.originY = int16_t(56 + 86 * (k - 1));
        d.cellSize = 8;
        d.discRadius = 2;
        d.colours = {int16_t(k == 1 ? 10 : 2), 0, 15};
        d.orientation = int16_t(k);
    }
    setBoardCells(b, -1);
    for (int i = 0; i < 64; ++i) b.legalMarks[size_t(i)] = 0;
    b.drawnRow = b.drawnColumn = 0;
}

void setBoardCells(PlayBoards& b, int8_t v) {
    for (PlayBoard& d : b.boards) d.cells.fill(v);
}

void drawBoardDiscs(Screen& s, PlayBoard& d, const Position& p) {
    hideMouse(s);
    for (int sq = 0; sq < 64; ++sq) {
        const int v = applySymmetry(d.orientation, sq);
        const int c = squareContent(p, sq);
        // A stale cell holds -1, which equals no content code, so it is always repainted.
        if (d.cells[size_t(v)] == c) continue;
        d.cells[size_t(v)] = int8_t(c);
        const int x = cx(d, v), y = cy(d, v);
        if (d.discRadius > 10) {
            // The field is wiped first, since an old disc, cross, number or cursor mark may lie
            // there. The disc below, one pixel down and right, leaves a rim: 15 & 7 = 7 beside
            // black, 0 beside white.
            fillRect(s, int16_t(x - 20), int16_t(y - 19), int16_t(x + 20), int16_t(y + 19),
                     d.colours[0]);
            if (c != 0) {
                fillDisc(s, int16_t(x + 1), int16_t(y + 1), d.discRadius,
                         int16_t(d.colours[size_t(3 - c)] & 7));
                fillDisc(s, int16_t(x), int16_t(y), d.discRadius, d.colours[size_t(c)]);
            }
        } else {
            // For an empty cell colours[0] is used, so a disc of field colour wipes the old one.
            fillDisc(s, int16_t(x), int16_t(y), d.discRadius, d.colours[size_t(c)]);
        }
    }
    showMouse(s);
}

void drawBoardCursor(Screen& s, PlayBoards& b, int row, int column) {
    hideMouse(s);
    auto mark = [&](int r, int c, bool erase) {
        // The same call turns squares into view cells in drawBoardDiscs and view cells into
        // squares here, so an orientation's symmetry must be its own inverse.
        const int sq = applySymmetry(b.boards[0].orientation, r * 8 + c);
        for (int k = 4; k >= 0; --k) {
            PlayBoard& d = b.boards[size_t(k)];
            const int v = applySymmetry(d.orientation, sq);
            const int m = (d.discRadius + 2) / 3;
            const int cell = d.cells[size_t(v)];
            int colour;
            if (erase)
                colour = d.colours[size_t(cell < 0 ? 0 : cell)];
            else
                colour = cell < 2 ? d.colours[2] : d.colours[1];
            drawPlus(s, int16_t(cx(d, v)), int16_t(cy(d, v)), int16_t(m), int16_t(colour));
        }
    };
    // The old mark goes before drawnRow and drawnColumn are overwritten, as they alone tell where
    // it is.
    mark(b.drawnRow, b.drawnColumn, true);
    b.drawnRow = int16_t(row);
    b.drawnColumn = int16_t(column);
    mark(row, column, false);
    const PlayBoard& d = b.boards[0];
    for (int k = 0; k < 8; ++k) {
        const char digit[2] = {char('1' + k), 0}, letter[2] = {char('A' + k), 0};
        drawText(s, digit, 87, int16_t(d.originY + k * d.cellSize + 4), 1,
                 int16_t(k == row ? 15 : 0), -1);
        drawText(s, letter, int16_t(d.originX + k * d.cellSize), 389, 1,
                 int16_t(k == column ? 15 : 0), -1);
    }
    showMouse(s);
}

void drawLegalCrosses(Screen& s, PlayBoards& b, const Position& p) {
    PlayBoard& d = b.boards[0];
    hideMouse(s);
    for (int i = 0; i < 64; ++i) {
        // A cell filled since the last call needs no erasing: painting its disc covered the cross.
        // The loop stops short of entry 64, the show flag.
        if (b.legalMarks[size_t(i)] && d.cells[size_t(i)] == 0)
            drawCross(s, int16_t(cx(d, i)), int16_t(cy(d, i)), 2, d.colours[0]);
        b.legalMarks[size_t(i)] = 0;
    }
    for (int k = 0; k < p.emptyCount && k < 60; ++k)
        if (p.empties[k] & LEGAL_FLAG)
            b.legalMarks[size_t(applySymmetry(d.orientation, p.empties[k] & 63))] = 1;
    if (b.legalMarks[64])
        for (int i = 0; i < 64; ++i)
            if (b.legalMarks[size_t(i)])
                drawCross(s, int16_t(cx(d, i)), int16_t(cy(d, i)), 2,
                          d.colours[size_t(p.sideToMove == WHITE ? 2 : 1)]);
    showMouse(s);
}

void drawRecordNumbers(Screen& s, PlayBoard& d, const std::array<uint8_t, 64>& numbers) {
    for (int i = 0; i < 64; ++i) {
        if (d.cells[size_t(i)] != 0) continue;
        const int n = numbers[size_t(applySymmetry(d.orientation, i))];
        drawTwoDigitNumber(s, n == 0 ? -1 : n, cx(d, i) - 9, cy(d, i) - 3, 0, 2);
    }
}

void highlightOrientationBoard(Screen& s, PlayBoards& b, int orientation, bool on,
                               const Position& p) {
    // Index 0 is the main board, which must not be drawn with this grid.
    if (orientation < 1 || orientation > 4) return;
    PlayBoard& d = b.boards[size_t(orientation)];
    d.colours[0] = int16_t(on ? 10 : 2);
    hideMouse(s);
    const int half = d.cellSize / 2;
    fillRect(s, int16_t(d.originX - half + 1), int16_t(d.originY - half + 1),
             int16_t(d.originX - half + 8 * d.cellSize - 1),
             int16_t(d.originY - half + 8 * d.cellSize - 1), d.colours[0]);
    const int left = d.originX - half, top = d.originY - half;
    for (int k = 0; k <= 8; ++k) {
        fillRect(s, int16_t(left + k * d.cellSize), int16_t(top), int16_t(left + k * d.cellSize),
                 int16_t(top + 8 * d.cellSize), 0);
        fillRect(s, int16_t(left), int16_t(top + k * d.cellSize), int16_t(left + 8 * d.cellSize),
                 int16_t(top + k * d.cellSize), 0);
    }
    // The fill has left every cell empty, so 0 is the truth and just the discs get painted.
    d.cells.fill(0);
    drawBoardDiscs(s, d, p);
    showMouse(s);
}

}  // namespace kelpo
