/*
 * Checks the rows of small boards that show several stack entries side by side, each with the move
 * that led to it. A layout function first gives the boards their place, size and orientation and
 * marks their cells stale; refreshStrip then draws the differing cells, records them in the
 * displays and writes the labels. Rotation and highlighting change the same displays afterwards.
 * Because refreshing compares against the recorded cells, its return value, the number of cells
 * drawn, shows whether work was really saved.
 */
#include "screen/strip_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/notation.h"
#include "board/tables.h"
#include "fakes.h"
#include "screen/font.h"

namespace kelpo {
namespace {

using test::FakeMachine;

TEST(StripDisplays, Layouts) {
    StripDisplays strip{};
    layoutStripDisplays(strip, 3);
    // Five boards stand in a row, so board 7 is row 1, column 2 and starts at (296, 120), while
    // board 19 is in row 3.
    EXPECT_EQ(strip[7].originX, 178 + 59 * 2);
    EXPECT_EQ(strip[7].originY, 58 + 62);
    EXPECT_EQ(strip[19].originY, 58 + 62 * 3);
    EXPECT_EQ(strip[7].cellSize, 6);
    EXPECT_EQ(strip[7].discRadius, 2);
    EXPECT_EQ(strip[7].orientation, 3);
    EXPECT_EQ(strip[7].cells[5], STALE_CELL);
    layoutDatabaseDisplays(strip, 2);
    // The database layout also counts five to a row but steps by 55 and 63 pixels: board 9 is row
    // 1, column 4, at (398, 325).
    EXPECT_EQ(strip[9].originX, 178 + 55 * 4);
    EXPECT_EQ(strip[9].originY, 262 + 63);
    EXPECT_EQ(strip[9].orientation, 2);
}

// Plays a transcript into a fresh stack. The tables are built before parsing. Failures are
// reported with EXPECT because gtest's ASSERT macros return from the function and can't be used in
// a constructor.
struct Game {
    std::unique_ptr<PositionStack> stack = std::make_unique<PositionStack>();
    MoveList moves{};
    int length = 0;
    explicit Game(const char* transcript) {
        EXPECT_EQ(buildAllTables("/nonexistent"), 1);
        std::string error;
        EXPECT_TRUE(parsePosition(transcript, *stack, length, moves, error)) << error;
    }
};

// The label as it should read, drawn right-aligned on its cleared field.
bool labelReads(const FakeMachine& m, const char* text, int x, int y, int colour) {
    FakeMachine expected;
    // The background is taken from the lower left pixel of the field itself, so callers need not
    // know it. Any other colour inside the 44 by 8 field still counts as a difference.
    expected.clear(m.at(x - 43, y));
    drawText(expected.screen, text, int16_t(x), int16_t(y), 2, int16_t(colour), 44 * 16 + 3);
    for (int yy = y - 7; yy <= y; ++yy)
        for (int xx = x - 43; xx <= x; ++xx)
            if (m.at(xx, yy) != expected.at(xx, yy)) return false;
    return true;
}

TEST(StripDisplays, BoardsShowTheirEntriesAndTheMovesThatLedThere) {
    Game g("f5d6c3d3c4f4");
    FakeMachine m;
    m.clear(6);
    StripDisplays strip{};
    layoutStripDisplays(strip, 1);
    // Entries 2..6 on boards 0..4; the range is cut at the end of the stack's game.
    EXPECT_EQ(refreshStrip(m.screen, *g.stack, g.moves, 2, 6, strip, StripScreen::Analysis),
              5 * 64);
    EXPECT_TRUE(labelReads(m, "2.D6", 220, 113, 15));        // board 0 shows entry 2
    EXPECT_TRUE(labelReads(m, "3.C3", 220 + 59, 113, 0));    // black's move
    EXPECT_TRUE(labelReads(m, "4.D3", 220 + 118, 113, 15));  // white's answer
    // Cells count row by row from a1: d3 is 2 * 8 + 3 = 19 and c3 is 18.
    EXPECT_EQ(strip[0].cells[19], EMPTY);                    // d3 still empty in entry 2
    EXPECT_EQ(strip[1].cells[18], BLACK);                    // c3 on the next board
    // Entry 0 has no move: its label is a blank.
    fillRect(m.screen, 170, 100, 230, 115, 9);
    refreshStrip(m.screen, *g.stack, g.moves, 0, 1, strip, StripScreen::Analysis);
    EXPECT_EQ(m.count(177, 106, 220, 113, 3), 44 * 8);
    // The same range again finds each cell already recorded as drawn, so no cell is touched.
    EXPECT_EQ(refreshStrip(m.screen, *g.stack, g.moves, 0, 1, strip, StripScreen::Analysis), 0);
}

TEST(StripDisplays, DatabaseLabelsUseTheViewOfTheFirstBoard) {
    Game g("f5d6");
    FakeMachine m;
    StripDisplays strip{};
    layoutDatabaseDisplays(strip, 2);  // transposed: f5 shows as E6
    refreshStrip(m.screen, *g.stack, g.moves, 0, 2, strip, StripScreen::Database);
    // Transposing swaps column and row: f5 is column 6, row 5 and becomes column 5, row 6, which
    // reads E6. In the same way d6 becomes F4.
    EXPECT_TRUE(labelReads(m, "1.E6", 218 + 55, 318, 0));
    EXPECT_TRUE(labelReads(m, "2.F4", 218 + 110, 318, 15));
}

TEST(StripDisplays, RotatingTheStripTurnsTheMainBoardWithIt) {
    FakeMachine m;
    m.clear(3);
    StripDisplays strip{};
    PlayDisplays play{};
    BoardCursor cursor{};
    LegalMarks marks{};
    resetPlayDisplays(play, cursor, marks);
    // The previous place is set along with the current one, because a rotation has to carry both
    // to the new view.
    cursor.row = cursor.previousRow = 0;
    cursor.column = cursor.previousColumn = 1;  // b1
    layoutStripDisplays(strip, 4);
    rotateStrip(strip, 3, play, cursor);
    // Orientation 4 wraps round to 1. Only the three boards named in the call are turned.
    EXPECT_EQ(strip[0].orientation, 1);
    EXPECT_EQ(strip[2].orientation, 1);
    EXPECT_EQ(strip[3].orientation, 4);  // not shown, not turned
    EXPECT_EQ(play[0].orientation, 1);
    rotateStrip(strip, 3, play, cursor);
    // The main board takes the strip's orientation, 1 and then 2. The second is the transposed
    // view, so b1 moves from row 0, column 1 to row 1, column 0.
    EXPECT_EQ(play[0].orientation, 2);
    EXPECT_EQ(play[1].colours[0], 2);
    EXPECT_EQ(play[2].colours[0], 10);
    EXPECT_EQ(cursor.row, 1);  // still on b1
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.previousRow, 1);
    EXPECT_EQ(m.count(0, 0, 639, 479, 3), 640 * 480);  // nothing drawn
}

TEST(StripDisplays, HighlightRedrawsOnlyTheBoardsThatChange) {
    FakeMachine m;
    StripDisplays strip{};
    layoutStripDisplays(strip, 1);
    // Board 2 of five gets colour 10. Board 1 keeps its colour, so its pixels stay at the 0 of a
    // screen that was never drawn on.
    highlightStripBoard(m.screen, strip, 5, 2);
    EXPECT_EQ(strip[2].colours[0], 10);
    EXPECT_EQ(m.at(cellCentreX(strip[2], 0), cellCentreY(strip[2], 0)), 10);
    EXPECT_EQ(m.at(cellCentreX(strip[1], 0), cellCentreY(strip[1], 0)), 0);  // unchanged
    // Moving the highlight takes two redraws: the old board goes back to 2 and the new one turns
    // to 10.
    highlightStripBoard(m.screen, strip, 5, 3);
    EXPECT_EQ(m.at(cellCentreX(strip[2], 0), cellCentreY(strip[2], 0)), 2);
    EXPECT_EQ(m.at(cellCentreX(strip[3], 0), cellCentreY(strip[3], 0)), 10);
}

}  // namespace
}  // namespace kelpo
