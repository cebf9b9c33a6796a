/*
 * Paints the main board and the four orientation boards with their discs, cursor, crosses and
 * texts, and keeps in each display's cells a record of what the screen shows. A board square goes
 * through the display's orientation to a view cell, and from there to pixels. drawDiscs compares a
 * position with that record, so code that paints a board by other means has to set the cells to
 * match. The cursor and the crosses choose what to paint from the same record, so the discs are
 * brought up to date before them.
 */
#include "screen/board_display.h"

#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "screen/annotation_texts.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/panels.h"

namespace kelpo {

namespace {

// The origin is the centre of the top left cell, not its corner: with half a cell of 22 the main
// grid runs from x 96 to 448 and from y 22 to 374. annotateSquare and BookScreenView repeat the 44
// and offsets from this origin as plain numbers, so all of them have to change together.
constexpr int16_t MAIN_ORIGIN_X = 118, MAIN_ORIGIN_Y = 44, MAIN_CELL = 44, MAIN_RADIUS = 18;
constexpr int16_t SMALL_ORIGIN_X = 9, SMALL_CELL = 8, SMALL_RADIUS = 2;
constexpr int16_t ORIENTATION_BOARD_Y[4] = {56, 142, 228, 314};
constexpr int16_t BOARD_GREEN = 2, HIGHLIGHT_GREEN = 10;
constexpr int16_t ROW_LABEL_X = 87, COLUMN_LABEL_Y = 385;

// What a cell shows as a colour index of the display: stale cells count as empty.
int shown(const BoardDisplay& d, int cell) {
    const int c = d.cells[size_t(cell)];
    // The result indexes colours, which has three entries, so a stale -1 must not get through.
    return c >= 0 && c <= 2 ? c : 0;
}

// The plus of the cursor at board square q on every play display: in the colour of what the cell
// shows (painting the mark over), or in the mark's colour.
void paintCursor(Screen& s, const PlayDisplays& displays, Square q, bool mark) {
    for (int k = PLAY_DISPLAYS - 1; k >= 0; --k) {
        const BoardDisplay& d = displays[size_t(k)];
        const int v = viewCell(d, q);
        const int16_t m = int16_t((d.discRadius + 2) / 3);
        int16_t colour;
        if (!mark)
            colour = d.colours[size_t(shown(d, v))];
        else
            colour = shown(d, v) < 2 ? d.colours[2] : d.colours[1];
        drawPlus(s, cellCentreX(d, v), cellCentreY(d, v), m, colour);
    }
}

// Turns a view position of the main board back into a board square. The masks wrap steps over the
// edge: row 8 becomes 0 and row -1 becomes 7.
Square cursorSquare(const PlayDisplays& displays, int row, int column) {
    return applySymmetry(displays[0].orientation, Square((row & 7) * 8 + (column & 7)));
}

}  // namespace

int viewCell(const BoardDisplay& d, Square square) {
    return applySymmetry(d.orientation, square & 63);
}

int16_t cellCentreX(const BoardDisplay& d, int cell) {
    // On the main board view cell 19 is row 2, column 3: x is 118 + 3 * 44 = 250 and y is 44 + 2 *
    // 44 = 132.
    return int16_t(d.originX + (cell % 8) * d.cellSize);
}

int16_t cellCentreY(const BoardDisplay& d, int cell) {
    return int16_t(d.originY + (cell / 8) * d.cellSize);
}

void resetPlayDisplays(PlayDisplays& displays, BoardCursor& cursor, LegalMarks& marks) {
    BoardDisplay& main = displays[0];
    main.originX = MAIN_ORIGIN_X;
    main.originY = MAIN_ORIGIN_Y;
    main.cellSize = MAIN_CELL;
    main.discRadius = MAIN_RADIUS;
    main.colours = {BOARD_GREEN, 0, 15};
    // Set before the loop, which compares k with it to choose the highlighted board.
    main.orientation = 1;
    for (int k = 1; k < PLAY_DISPLAYS; ++k) {
        BoardDisplay& d = displays[size_t(k)];
        d.originX = SMALL_ORIGIN_X;
        d.originY = ORIENTATION_BOARD_Y[k - 1];
        d.cellSize = SMALL_CELL;
        d.discRadius = SMALL_RADIUS;
        d.colours = {k == main.orientation ? HIGHLIGHT_GREEN : BOARD_GREEN, 0, 15};
        d.orientation = int16_t(k);
    }
    setDisplayCells(displays, STALE_CELL);
    cursor = BoardCursor{};
    marks.fill(0);
}

void setDisplayCells(PlayDisplays& displays, int8_t v) {
    for (BoardDisplay& d : displays) d.cells.fill(v);
}

void changeMainOrientation(PlayDisplays& displays, BoardCursor& cursor, int orientation) {
    if (orientation < 1 || orientation > 4) return;
    // Both squares are worked out under the old orientation; after the change the same row and
    // column would name other squares.
    const Square target = cursorSquare(displays, cursor.row, cursor.column);
    const Square shown = cursorSquare(displays, cursor.previousRow, cursor.previousColumn);
    const int old = displays[0].orientation;
    // An old value of 0 would index the main board itself. The highlight comes off before the new
    // one goes on, so choosing the current orientation again leaves it lit.
    if (old >= 1 && old <= 4) displays[size_t(old)].colours[0] = BOARD_GREEN;
    displays[0].orientation = int16_t(orientation);
    displays[size_t(orientation)].colours[0] = HIGHLIGHT_GREEN;
    // Every square of the main board moves: repaint it all, which also wipes analysis texts.
    displays[0].cells.fill(STALE_CELL);
    const int v = viewCell(displays[0], target), w = viewCell(displays[0], shown);
    cursor.row = int16_t(v / 8);
    cursor.column = int16_t(v % 8);
    cursor.previousRow = int16_t(w / 8);
    cursor.previousColumn = int16_t(w % 8);
}

void setMainOrientation(Screen& s, PlayDisplays& displays, BoardCursor& cursor, int orientation) {
    if (orientation < 1 || orientation > 4) return;
    PointerHidden hidden(s);
    // The plus has to go while orientation and cells still tell where it stands and what lies
    // under it; the next step makes the main cells stale.
    paintCursor(s, displays, cursorSquare(displays, cursor.previousRow, cursor.previousColumn),
                false);
    const int old = displays[0].orientation;
    changeMainOrientation(displays, cursor, orientation);
    // The highlight is the background of the whole small board, so a change repaints both boards;
    // with the same orientation one repaint is enough.
    if (old >= 1 && old <= 4 && old != orientation) drawBoardGrid(s, displays[size_t(old)]);
    drawBoardGrid(s, displays[size_t(orientation)]);
    // The plus was painted over: it is drawn again where it stood.
    cursor.previousRow = cursor.row;
    cursor.previousColumn = cursor.column;
}

void drawBoardGrid(Screen& s, BoardDisplay& d) {
    const int cell = d.cellSize, half = cell / 2;
    const int left = d.originX - half, top = d.originY - half;
    const int right = left + 8 * cell, bottom = top + 8 * cell;
    PointerHidden hidden(s);
    fillRect(s, int16_t(left + 1), int16_t(top + 1), int16_t(right - 1), int16_t(bottom - 1),
             d.colours[0]);
    for (int k = 0; k <= 8; ++k) {
        fillRect(s, int16_t(left + k * cell), int16_t(top), int16_t(left + k * cell),
                 int16_t(bottom), 0);
        fillRect(s, int16_t(left), int16_t(top + k * cell), int16_t(right), int16_t(top + k * cell),
                 0);
    }
    // Matches the empty picture just drawn, so the next drawDiscs paints only the occupied
    // squares.
    d.cells.fill(0);
}

int drawDiscs(Screen& s, const Position& p, BoardDisplay& d) {
    int painted = 0;
    PointerHidden hidden(s);
    for (Square sq = 0; sq < 64; ++sq) {
        const int v = viewCell(d, sq);
        const int c = squareContent(p, sq);
        if (d.cells[size_t(v)] == c) continue;
        d.cells[size_t(v)] = int8_t(c);
        ++painted;
        const int16_t cx = cellCentreX(d, v), cy = cellCentreY(d, v);
        if (d.discRadius > 10) {
            // Clears 41 by 39 pixels inside the grid lines, which lie 22 from the centre, and with
            // them any plus, cross or annotation in the cell. The rim has radius 18 and is shifted
            // by 1, so it reaches 19 and still falls inside.
            fillRect(s, int16_t(cx - 20), int16_t(cy - 19), int16_t(cx + 20), int16_t(cy + 19),
                     d.colours[0]);
            if (c != 0) {
                // The rim toward the bottom right: light grey under black, black under white.
                fillDisc(s, int16_t(cx + 1), int16_t(cy + 1), d.discRadius,
                         int16_t(d.colours[size_t(3 - c)] & 7));
                fillDisc(s, cx, cy, d.discRadius, d.colours[size_t(c)]);
            }
        } else {
            // Content 0 picks the board colour, so a disc of the same size erases the old one.
            fillDisc(s, cx, cy, d.discRadius, d.colours[size_t(c)]);
        }
    }
    return painted;
}

int refreshPlayDisplays(Screen& s, const Position& p, PlayDisplays& displays, int first) {
    int painted = 0;
    // A negative first counts as 0; from 5 on nothing is painted and the result is 0.
    for (int k = first < 0 ? 0 : first; k < PLAY_DISPLAYS; ++k)
        painted += drawDiscs(s, p, displays[size_t(k)]);
    return painted;
}

void moveCursor(Screen& s, PlayDisplays& displays, BoardCursor& cursor) {
    PointerHidden hidden(s);
    // The caller changes only row and column; the previous pair tells where the plus stands now.
    // Discs are refreshed before this call, because a later repaint of the cell would wipe the new
    // plus.
    paintCursor(s, displays, cursorSquare(displays, cursor.previousRow, cursor.previousColumn),
                false);
    cursor.row &= 7;
    cursor.column &= 7;
    cursor.previousRow = cursor.row;
    cursor.previousColumn = cursor.column;
    paintCursor(s, displays, cursorSquare(displays, cursor.row, cursor.column), true);
    // The labels count view rows and columns, whatever the orientation.
    const BoardDisplay& main = displays[0];
    char label[2] = {0, 0};
    for (int k = 0; k < 8; ++k) {
        const int16_t colourRow = k == cursor.row ? 15 : 0;
        const int16_t colourColumn = k == cursor.column ? 15 : 0;
        label[0] = char('1' + k);
        drawText(s, label, ROW_LABEL_X, int16_t(main.originY + k * main.cellSize), 1, colourRow,
                 -1);
        label[0] = char('A' + k);
        drawText(s, label, int16_t(main.originX + k * main.cellSize), COLUMN_LABEL_Y, 1,
                 colourColumn, -1);
    }
}

void drawLegalCrosses(Screen& s, const Position& p, const BoardDisplay& d, LegalMarks& marks,
                      bool show) {
    PointerHidden hidden(s);
    for (int i = 0; i < 64; ++i) {
        // A cell that has received a disc lost its cross when drawDiscs painted it, and a cross in
        // the board colour would scar the disc.
        if (marks[size_t(i)] && d.cells[size_t(i)] == 0)
            drawCross(s, cellCentreX(d, i), cellCentreY(d, i), 2, d.colours[0]);
        marks[size_t(i)] = 0;
    }
    const int listed = p.emptyCount < 60 ? p.emptyCount : 60;
    // Each entry holds the square in its low six bits beside the legal flag. The flags are set
    // even when show is false; the next call then paints board-coloured crosses on bare cells,
    // which changes nothing visible.
    for (int e = 0; e < listed; ++e)
        if (p.empties[e] & LEGAL_FLAG) marks[size_t(viewCell(d, p.empties[e] & 63))] = 1;
    const int side = p.sideToMove == WHITE ? WHITE : BLACK;
    if (show)
        for (int i = 0; i < 64; ++i)
            if (marks[size_t(i)])
                drawCross(s, cellCentreX(d, i), cellCentreY(d, i), 2, d.colours[size_t(side)]);
}

void annotateSquare(Screen& s, const char* mark, const char* value, int row, int column, int colour,
                    int reply, bool showReplies) {
    // The three texts stay inside the rectangle that drawDiscs clears: in cell 0 the reply takes y
    // 28 to 35, the mark 47 to 54 and the value 55 to 62. A field of 36 * 16 + 2 is 36 pixels wide
    // on colour 2, the board green.
    const int x = 44 * (column & 7), y = 44 * (row & 7);
    const int16_t c = int16_t(colour & 15);
    PointerHidden hidden(s);
    if (showReplies) {
        const std::string shownReply = boardReplyText(reply);
        // The reply takes the opposite colour number: 15 gives 0, and 0 gives 15.
        drawText(s, shownReply.c_str(), int16_t(136 + x), int16_t(35 + y), 2, int16_t(15 - c),
                 37 * 16 + 2);
    }
    drawText(s, mark, int16_t(102 + x), int16_t(54 + y), 0, c, 15 * 16 + 2);
    drawText(s, value, int16_t(136 + x), int16_t(62 + y), 2, c, 36 * 16 + 2);
}

void drawSquareNumbers(Screen& s, std::span<const uint8_t, 64> numbers, const BoardDisplay& d) {
    PointerHidden hidden(s);
    for (int i = 0; i < 64; ++i) {
        if (d.cells[size_t(i)] != 0) continue;
        // Here i is a view cell, and viewCell leads back to the board square because each symmetry
        // is its own inverse.
        const int n = numbers[size_t(viewCell(d, i))];
        drawTwoDigitNumber(s, int16_t(n == 0 ? -1 : n), int16_t(cellCentreX(d, i) - 9),
                           int16_t(cellCentreY(d, i) - 3), 0, 2);
    }
}

}  // namespace kelpo
