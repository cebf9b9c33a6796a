/*
 * Lays out, fills, turns and highlights the rows of small boards that show successive positions of
 * a game, five boards to a row. A layout call sets the geometry and marks the cells stale;
 * refreshStrip then paints the discs and the move labels from the position stack. Turning marks
 * the cells stale again and paints nothing, so a refresh has to follow it.
 */
#include "screen/strip_display.h"

#include <cstdio>

#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

constexpr int16_t BOARD_GREEN = 2, HIGHLIGHT_GREEN = 10, BLANK_LABEL_COLOUR = 3;
constexpr int16_t LABEL_FIELD = 44 * 16 + 3;  // clears the longest label, "60.H8"

void setSmallBoard(BoardDisplay& d, int16_t x, int16_t y, int orientation) {
    d.originX = x;
    d.originY = y;
    d.cellSize = 6;
    d.discRadius = 2;
    d.colours = {BOARD_GREEN, 0, 15};
    d.orientation = int16_t(orientation);
    d.cells.fill(STALE_CELL);
}

int boardsOf(StripScreen screen) {
    return screen == StripScreen::Analysis ? STRIP_DISPLAYS : DATABASE_DISPLAYS;
}

}  // namespace

void layoutStripDisplays(StripDisplays& displays, int orientation) {
    // Board 7 is column 2 of row 1, so its origin is (296, 120). The label positions in
    // refreshStrip use the same steps of 59 and 62 and must change along with these.
    for (int i = 0; i < STRIP_DISPLAYS; ++i)
        setSmallBoard(displays[size_t(i)], int16_t(178 + 59 * (i % 5)), int16_t(58 + 62 * (i / 5)),
                      orientation);
}

void layoutDatabaseDisplays(StripDisplays& displays, int orientation) {
    for (int i = 0; i < DATABASE_DISPLAYS; ++i)
        setSmallBoard(displays[size_t(i)], int16_t(178 + 55 * (i % 5)), int16_t(262 + 63 * (i / 5)),
                      orientation);
}

int refreshStrip(Screen& s, std::span<const Position> stack, std::span<const int16_t> moves,
                 int first, int last, StripDisplays& displays, StripScreen screen) {
    if (first < 0) first = 0;
    // An empty stack makes last -1, so the loop does not run. On the analysis screen a request for
    // 10 to 40 is cut to 10 to 29.
    if (last >= int(stack.size())) last = int(stack.size()) - 1;
    if (last - first >= boardsOf(screen)) last = first + boardsOf(screen) - 1;
    const bool analysis = screen == StripScreen::Analysis;
    PointerHidden hidden(s);
    int painted = 0;
    for (int n = first; n <= last; ++n) {
        const int k = n - first;
        painted += drawDiscs(s, stack[size_t(n)], displays[size_t(k)]);
        const int16_t x = int16_t(analysis ? 220 + (k % 5) * 59 : 218 + (k % 5) * 55);
        const int16_t y = int16_t(analysis ? 113 + (k / 5) * 62 : 318 + (k / 5) * 63);
        // Entry n was reached by moves[n - 1]. Entry 0, or an entry beyond the move list, gives -1
        // and gets the blank label, which also wipes an older one.
        const int move = n > 0 && n - 1 < int(moves.size()) ? moves[size_t(n - 1)] : -1;
        if (move < 0 || move > 63) {
            drawText(s, poolText(Text::Blank), x, y, 2, BLANK_LABEL_COLOUR, LABEL_FIELD);
            continue;
        }
        const int v = viewCell(displays[0], move);
        char label[16];
        // A view cell of 19 is column 3, row 2 and reads "D3".
        std::snprintf(label, sizeof label, "%d.%c%c", n, 'A' + v % 8, '1' + v / 8);
        const int16_t colour = stack[size_t(n - 1)].sideToMove == BLACK ? 0 : 15;
        drawText(s, label, x, y, 2, colour, LABEL_FIELD);
    }
    return painted;
}

void rotateStrip(StripDisplays& displays, int count, PlayDisplays& play, BoardCursor& cursor) {
    if (count > STRIP_DISPLAYS) count = STRIP_DISPLAYS;
    for (int k = 0; k < count; ++k) {
        BoardDisplay& d = displays[size_t(k)];
        // Orientations cycle 1, 2, 3, 4 and back to 1.
        d.orientation = int16_t((d.orientation & 3) + 1);
        d.cells.fill(STALE_CELL);
    }
    // Done after the loop, so that the main board takes the new orientation of board 0.
    if (count > 0) changeMainOrientation(play, cursor, displays[0].orientation);
}

void highlightStripBoard(Screen& s, StripDisplays& displays, int count, int highlighted) {
    PointerHidden hidden(s);
    for (int k = 0; k < count && k < STRIP_DISPLAYS; ++k) {
        BoardDisplay& d = displays[size_t(k)];
        // An index outside the strip, such as -1, takes the highlight off all the boards visited.
        const int16_t colour = k == highlighted ? HIGHLIGHT_GREEN : BOARD_GREEN;
        if (d.colours[0] == colour) continue;
        d.colours[0] = colour;
        drawBoardGrid(s, d);
    }
}

}  // namespace kelpo
