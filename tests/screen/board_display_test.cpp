#include <gtest/gtest.h>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "fakes.h"
#include "screen/board_display.h"
#include "screen/input_devices.h"

namespace kelpo {
namespace {

using test::FakeMachine;

Position startPosition() {
    Position p{};
    setStartRows(p);
    p.sideToMove = BLACK;
    rebuildPosition(p);
    return p;
}

Position afterMoves(std::initializer_list<Square> moves) {
    static const int tables = buildAllTables("/nonexistent");
    EXPECT_EQ(tables, 1);
    Position p = startPosition();
    for (Square q : moves) {
        Position next{};
        EXPECT_EQ(playSquare(p, next, q), 1);
        p = next;
        rebuildPosition(p);
    }
    return p;
}

struct Displays {
    PlayDisplays play{};
    BoardCursor cursor{};
    LegalMarks marks{};
    Displays() { resetPlayDisplays(play, cursor, marks); }
};

int centreColour(const FakeMachine& m, const BoardDisplay& d, int cell) {
    return m.at(cellCentreX(d, cell), cellCentreY(d, cell));
}

TEST(BoardDisplays, NewGameSetsThePlayDisplays) {
    Displays d;
    EXPECT_EQ(d.play[0].originX, 118);
    EXPECT_EQ(d.play[0].originY, 44);
    EXPECT_EQ(d.play[0].cellSize, 44);
    EXPECT_EQ(d.play[0].discRadius, 18);
    EXPECT_EQ(d.play[0].orientation, 1);
    const int16_t ys[4] = {56, 142, 228, 314};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(d.play[k].originX, 9);
        EXPECT_EQ(d.play[k].originY, ys[k - 1]);
        EXPECT_EQ(d.play[k].cellSize, 8);
        EXPECT_EQ(d.play[k].orientation, k);
        EXPECT_EQ(d.play[k].colours[0], k == 1 ? 10 : 2);
    }
    for (const BoardDisplay& b : d.play)
        for (int8_t c : b.cells) EXPECT_EQ(c, STALE_CELL);
}

TEST(BoardDisplays, StaleCellsRepaintAllAndAFreshGridOnlyTheDiscs) {
    FakeMachine m;
    Displays d;
    const Position p = startPosition();
    EXPECT_EQ(refreshPlayDisplays(m.screen, p, d.play), 5 * 64);
    EXPECT_EQ(refreshPlayDisplays(m.screen, p, d.play), 0);
    setDisplayCells(d.play, STALE_CELL);
    EXPECT_EQ(drawDiscs(m.screen, p, d.play[0]), 64);
    for (int k = 1; k <= 4; ++k) {
        drawBoardGrid(m.screen, d.play[k]);
        EXPECT_EQ(drawDiscs(m.screen, p, d.play[k]), 4);
    }
    // One move changes the placed and the flipped square on every display.
    EXPECT_EQ(refreshPlayDisplays(m.screen, afterMoves({37}), d.play), 5 * 2);
}

TEST(BoardDisplays, MainBoardDiscsHaveARimTowardTheBottomRight) {
    FakeMachine m;
    m.clear(6);
    Displays d;
    drawDiscs(m.screen, startPosition(), d.play[0]);
    const BoardDisplay& b = d.play[0];
    const int black = 28, white = 27, empty = 0;  // e4, d4, a1 in orientation 1
    EXPECT_EQ(centreColour(m, b, black), 0);
    EXPECT_EQ(centreColour(m, b, white), 15);
    EXPECT_EQ(centreColour(m, b, empty), 2);
    // The rim: the lower right edge of the disc in 7 under black, 0 under white.
    EXPECT_EQ(m.at(cellCentreX(b, black) + 19, cellCentreY(b, black)), 7);
    EXPECT_EQ(m.at(cellCentreX(b, white) + 19, cellCentreY(b, white)), 0);
    EXPECT_EQ(m.at(cellCentreX(b, black) - 19, cellCentreY(b, black)), 2);
    // The square is cleared inside its grid lines, which the picture brings.
    EXPECT_EQ(m.at(cellCentreX(b, empty) - 21, cellCentreY(b, empty)), 6);
}

TEST(BoardDisplays, OrientationMapsSquaresToViewCells) {
    FakeMachine m;
    Displays d;
    Position p{};
    setSquareContent(p, 1, BLACK);  // b1
    recountPosition(p);
    BoardDisplay& transposed = d.play[2];
    drawBoardGrid(m.screen, transposed);
    drawDiscs(m.screen, p, transposed);
    EXPECT_EQ(centreColour(m, transposed, 8), 0);
    EXPECT_EQ(centreColour(m, transposed, 1), 2);
    EXPECT_EQ(transposed.cells[8], BLACK);
}

TEST(BoardDisplays, GridFillsTheBoardAndDrawsNineLinesEachWay) {
    FakeMachine m;
    m.clear(6);
    Displays d;
    BoardDisplay& b = d.play[1];
    b.cells.fill(STALE_CELL);
    drawBoardGrid(m.screen, b);
    // left 5, top 52, right 69, bottom 116
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(m.at(5 + 8 * k, 60), 0);
        EXPECT_EQ(m.at(8, 52 + 8 * k), 0);
    }
    EXPECT_EQ(m.at(6, 53), 10);
    EXPECT_EQ(m.at(70, 60), 6);
    for (int8_t c : b.cells) EXPECT_EQ(c, 0);
}

TEST(BoardDisplays, CursorPlusColoursFollowWhatTheCellShows) {
    FakeMachine m;
    Displays d;
    // d4 white (view cell 27), e4 black (28), c3 empty (18) in orientation 1.
    refreshPlayDisplays(m.screen, startPosition(), d.play);
    const BoardDisplay& b = d.play[0];
    auto arm = [&](int cell) { return m.at(cellCentreX(b, cell) + 6, cellCentreY(b, cell)); };
    d.cursor.row = 3;
    d.cursor.column = 3;  // onto the white disc: a black plus
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(arm(27), 0);
    d.cursor.row = 2;
    d.cursor.column = 2;  // to an empty cell: the old plus in white, the new one white
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(arm(27), 15);
    EXPECT_EQ(arm(18), 15);
    EXPECT_EQ(d.cursor.previousRow, 2);
    EXPECT_EQ(d.cursor.previousColumn, 2);
    d.cursor.column = 4;
    d.cursor.row = 3;  // onto the black disc: white, and the empty cell gets its green back
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(arm(28), 15);
    EXPECT_EQ(arm(18), 2);
    // The small boards follow: e4 in the view of orientation 3 is d5 (cell 35), plus of radius 1.
    EXPECT_EQ(m.at(cellCentreX(d.play[3], 35) + 1, cellCentreY(d.play[3], 35)), 15);
    // A stale cell counts as empty: a white plus, painted over in the board colour.
    d.play[0].cells[0] = STALE_CELL;
    d.cursor.row = d.cursor.column = 0;
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(arm(0), 15);
    d.cursor.row = 1;
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(arm(0), 2);
}

TEST(BoardDisplays, CursorLabelsHighlightItsRowAndColumn) {
    FakeMachine m;
    m.clear(6);
    Displays d;
    d.cursor.row = 4;
    d.cursor.column = 6;
    moveCursor(m.screen, d.play, d.cursor);
    // The digit of row 5 and the letter G in white, the others in black.
    EXPECT_GT(m.count(80, 44 + 4 * 44 - 7, 94, 44 + 4 * 44, 15), 0);
    EXPECT_EQ(m.count(80, 44 + 3 * 44 - 7, 94, 44 + 3 * 44, 15), 0);
    EXPECT_GT(m.count(80, 44 + 3 * 44 - 7, 94, 44 + 3 * 44, 0), 0);
    EXPECT_GT(m.count(118 + 6 * 44 - 5, 378, 118 + 6 * 44 + 5, 385, 15), 0);
    EXPECT_EQ(m.count(118 + 5 * 44 - 5, 378, 118 + 5 * 44 + 5, 385, 15), 0);
    d.cursor.row = 0;
    moveCursor(m.screen, d.play, d.cursor);
    EXPECT_EQ(m.count(80, 44 + 4 * 44 - 7, 94, 44 + 4 * 44, 15), 0);
}

TEST(BoardDisplays, SettingTheOrientationMovesHighlightAndCursor) {
    FakeMachine m;
    Displays d;
    refreshPlayDisplays(m.screen, startPosition(), d.play);
    d.cursor.row = 0;
    d.cursor.column = 1;  // b1
    moveCursor(m.screen, d.play, d.cursor);
    setMainOrientation(m.screen, d.play, d.cursor, 2);
    EXPECT_EQ(d.play[0].orientation, 2);
    EXPECT_EQ(d.play[1].colours[0], 2);
    EXPECT_EQ(d.play[2].colours[0], 10);
    EXPECT_EQ(d.cursor.row, 1);
    EXPECT_EQ(d.cursor.column, 0);
    EXPECT_EQ(d.cursor.previousRow, 1);
    for (int8_t c : d.play[0].cells) EXPECT_EQ(c, STALE_CELL);
    for (int8_t c : d.play[2].cells) EXPECT_EQ(c, 0);
    EXPECT_EQ(m.at(cellCentreX(d.play[2], 0) + 2, cellCentreY(d.play[2], 0) - 2), 10);
}

TEST(BoardDisplays, LegalCrossesComeAndGo) {
    FakeMachine m;
    Displays d;
    const BoardDisplay& b = d.play[0];
    Position p = startPosition();
    refreshPlayDisplays(m.screen, p, d.play);
    auto crossPixel = [&](int cell) {
        return m.at(cellCentreX(b, cell) - 2, cellCentreY(b, cell) - 2);
    };
    drawLegalCrosses(m.screen, p, b, d.marks, false);
    for (int cell : {19, 26, 37, 44}) EXPECT_EQ(d.marks[cell], 1);
    EXPECT_EQ(crossPixel(19), 2);
    drawLegalCrosses(m.screen, p, b, d.marks, true);
    for (int cell : {19, 26, 37, 44}) EXPECT_EQ(crossPixel(cell), 0) << cell;
    EXPECT_EQ(m.at(cellCentreX(b, 19), cellCentreY(b, 19)), 2);  // the centre stays
    // After f5 white is to move: the old crosses go, f5 has its disc, the new ones are white.
    p = afterMoves({37});
    refreshPlayDisplays(m.screen, p, d.play);
    drawLegalCrosses(m.screen, p, b, d.marks, true);
    EXPECT_EQ(crossPixel(19), 2);
    EXPECT_EQ(crossPixel(26), 2);
    EXPECT_EQ(crossPixel(44), 2);
    for (int cell : {29, 43, 45}) EXPECT_EQ(crossPixel(cell), 15) << cell;
}

TEST(BoardDisplays, AnnotationsSitOnTheirFields) {
    FakeMachine m;
    m.clear(6);
    const int X = 44 * 5, Y = 44 * 2;
    annotateSquare(m.screen, "\xB8", "+12", 2, 5, 0, 19, true);
    // The reply field: 37 pixels ending at 136 + X on rows 28..35 + Y, text in white.
    EXPECT_EQ(m.count(100 + X, 28 + Y, 136 + X, 35 + Y, 6), 0);
    EXPECT_GT(m.count(100 + X, 28 + Y, 136 + X, 35 + Y, 15), 0);
    EXPECT_EQ(m.at(99 + X, 30 + Y), 6);
    // The mark field from 102 + X, 15 wide; the value field ending at 136 + X, 36 wide.
    EXPECT_EQ(m.count(102 + X, 47 + Y, 116 + X, 54 + Y, 6), 0);
    EXPECT_GT(m.count(102 + X, 47 + Y, 116 + X, 54 + Y, 0), 0);
    EXPECT_EQ(m.count(101 + X, 55 + Y, 136 + X, 62 + Y, 6), 0);
    EXPECT_GT(m.count(101 + X, 55 + Y, 136 + X, 62 + Y, 0), 0);
    // Reply -2 clears the field to a blank on colour 2; without showReplies it is left alone.
    annotateSquare(m.screen, " ", " ", 2, 5, 0, -2, true);
    EXPECT_EQ(m.count(100 + X, 28 + Y, 136 + X, 35 + Y, 2), 37 * 8);
    EXPECT_EQ(m.count(102 + X, 47 + Y, 116 + X, 54 + Y, 2), 15 * 8);
    annotateSquare(m.screen, " ", " ", 2, 5, 0, 19, false);
    EXPECT_EQ(m.count(100 + X, 28 + Y, 136 + X, 35 + Y, 2), 37 * 8);
}

TEST(BoardDisplays, SquareNumbersGoOnEmptyCellsOnly) {
    FakeMachine m;
    Displays d;
    refreshPlayDisplays(m.screen, startPosition(), d.play);
    std::array<uint8_t, 64> numbers{};
    numbers[19] = 7;   // d3
    numbers[27] = 12;  // d4 holds a disc
    drawSquareNumbers(m.screen, numbers, d.play[0]);
    const BoardDisplay& b = d.play[0];
    auto digitArea = [&](int cell, int colour) {
        const int x = cellCentreX(b, cell) - 9, y = cellCentreY(b, cell) - 3;
        return m.count(x, y - 10, x + 18, y, colour);
    };
    EXPECT_GT(digitArea(19, 0), 0);
    EXPECT_EQ(digitArea(0, 0), 0);   // no number: both digits blank
    EXPECT_EQ(digitArea(27, 2), 0);  // the white disc is untouched
}

TEST(BoardDisplays, EveryRoutineGivesThePointerBack) {
    FakeMachine m;
    mouseReset(m.screen);
    showMouse(m.screen);
    ASSERT_EQ(m.screen.pointerHidden, 0);
    Displays d;
    const Position p = startPosition();
    refreshPlayDisplays(m.screen, p, d.play);
    drawBoardGrid(m.screen, d.play[1]);
    moveCursor(m.screen, d.play, d.cursor);
    drawLegalCrosses(m.screen, p, d.play[0], d.marks, true);
    annotateSquare(m.screen, "a", "b", 0, 0, 0, -1, true);
    setMainOrientation(m.screen, d.play, d.cursor, 3);
    EXPECT_EQ(m.screen.pointerHidden, 0);
    EXPECT_TRUE(m.mouse.visible_);
    EXPECT_GT(m.mouse.visibilityCalls, 2);
}

}  // namespace
}  // namespace kelpo
