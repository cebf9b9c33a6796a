/*
 * Drives the analysis, book and clock views against a fake machine and judges them by the pixels
 * they leave on its screen and the cell codes they leave in the play displays. The fixture clears
 * the screen to colour 6, a view draws through the shared screen and displays, and the test reads
 * back single colours, colour counts or whole snapshots. Cell codes tie drawing to repainting: a
 * cell marked stale or for repainting is redrawn by the next refresh. Squares are numbered on the
 * unturned board but drawn and marked at their turned view cell.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "board/tables.h"
#include "fakes.h"
#include "platform/screenshot.h"
#include "screen/analysis_screen_view.h"
#include "screen/book_screen_view.h"
#include "screen/clock_screen_view.h"
#include "screen/input_devices.h"
#include "search/analysis.h"

namespace kelpo {
namespace {

using test::FakeMachine;

// The views work on these members in place. showReplies is read when a note is drawn, so a test
// can flip it between two calls on the same view.
struct Views : ::testing::Test {
    FakeMachine m;
    PlayDisplays displays{};
    BoardCursor cursor{};
    LegalMarks marks{};
    ActivityIndicator indicator;
    int16_t showReplies = 1;
    void SetUp() override {
        resetPlayDisplays(displays, cursor, marks);
        // Starts with the pointer shown, so a later pointerHidden of 0 means that each hide during
        // drawing was matched by a show.
        mouseReset(m.screen);
        showMouse(m.screen);
        m.clear(6);
    }
};

TEST_F(Views, AnalysisWindowOpensWithItsKeyCapAndCloses) {
    const auto before = m.snapshot();
    // The window must open and close the same way whether or not the view may draw on the board;
    // only hasDisplay differs.
    for (bool onBoard : {true, false}) {
        AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, onBoard);
        EXPECT_EQ(view.hasDisplay(), onBoard);
        view.openAnalysisWindow();
        EXPECT_EQ(m.at(210, 410), 12);  // the key cap's top face, where a click stops the search
        EXPECT_EQ(m.at(201, 420), 4);
        EXPECT_GT(m.count(260, 414, 495, 421, 0), 50);
        view.closeAnalysisWindow();
        // Comparing the whole screen also catches pixels left outside the window's own rectangle.
        EXPECT_EQ(m.snapshot(), before);
    }
    {
        // A view that goes away with its window open closes it.
        AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, true);
        view.openAnalysisWindow();
    }
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_EQ(m.screen.pointerHidden, 0);
}

TEST_F(Views, TheClocksStopKeyIsTheDrawnKeyCap) {
    // The rectangle a click stops a timed search in is the key cap the analysis window shows.
    AnalysisScreenView analysis(m.screen, displays, cursor, indicator, showReplies, true);
    analysis.openAnalysisWindow();
    const ClockScreenView view(m.screen);
    // The key is hit for x from 200 to 247 and y from 408 to 426, ends included. The three misses
    // each lie one pixel outside: 248 to the right, 407 above, 199 to the left.
    for (const auto& [x, y, on] : {std::tuple{200, 408, true},
                                   {247, 426, true},
                                   {248, 420, false},
                                   {220, 407, false},
                                   {199, 426, false}})
        EXPECT_EQ(view.onStopKey(x, y), on) << x << "," << y;
    // From 200 to 247 is 48 pixels, so the count demands an unbroken line exactly as wide as the
    // click area.
    EXPECT_EQ(m.count(200, 426, 247, 426, 0), 48);  // the cap's base line
    EXPECT_EQ(m.at(223, 408), 12);                  // its top face
}

TEST_F(Views, AnalysisDrawsOnTheBoardOnlyWithADisplay) {
    AnalysisScreenView silent(m.screen, displays, cursor, indicator, showReplies, false);
    const auto before = m.snapshot();
    // Without a display the three board calls must leave the screen, the cell codes and the cursor
    // as they were.
    silent.setDisplayCell(5, 0xFF);
    silent.moveCursor(3, 4);
    silent.annotateSquare({SquareNote::Kind::Exact, 0, 2, 12}, 3, 4, 0);
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_EQ(displays[0].cells[5], STALE_CELL);
    EXPECT_EQ(cursor.row, 0);

    AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, true);
    // Zeroed first, so that the stale code found in cell 5 can only come from the call: 0xFF is
    // stored as STALE_CELL.
    displays[0].cells.fill(0);
    view.setDisplayCell(5, 0xFF);
    EXPECT_EQ(displays[0].cells[5], STALE_CELL);
    view.moveCursor(3, 4);
    EXPECT_EQ(cursor.previousRow, 3);
    EXPECT_EQ(cursor.previousColumn, 4);
    // Row 3, column 4 on a 44 pixel grid gives the point (300, 176), where the cursor's colour 15
    // must show.
    EXPECT_EQ(m.at(118 + 4 * 44 + 6, 44 + 3 * 44), 15);
    // The reply follows the switch as it is at the time of drawing.
    showReplies = 0;
    view.annotateSquare({SquareNote::Kind::Exact, 0, 2, 12}, 3, 4, 0);
    // The strip spans x 276 to 312 and y 160 to 167 in the top part of the cell. The screen was
    // cleared to 6, so colour 2 there can only come from the reply line's field.
    EXPECT_EQ(m.count(100 + 176, 28 + 132, 136 + 176, 35 + 132, 2), 0);
    showReplies = 1;
    view.annotateSquare({SquareNote::Kind::Exact, 0, 2, 12}, 3, 4, 0);
    EXPECT_GT(m.count(100 + 176, 28 + 132, 136 + 176, 35 + 132, 2), 100);
    EXPECT_EQ(view.orientation(), 1);
}

TEST_F(Views, AnAnalysisOnTheBoardNotesEveryLegalSquare) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    auto stack = std::make_unique<PositionStack>();
    int index = 0;
    MoveList moves{};
    std::string error;
    // The position has 15 empty squares, some legal for white and some not, so both kinds of cell
    // are checked below.
    ASSERT_TRUE(parsePosition("OOOOOOOOXOOXXX--XXOOXOO-XOXOOO--XOOOOX--XOOXOO--XOOOOO--XXXX---- O",
                              *stack, index, moves, error))
        << error;
    Position& p = (*stack)[0];
    // Set before the refresh, so that board and notes are both drawn in the half turn.
    displays[0].orientation = 3;
    refreshPlayDisplays(m.screen, p, displays);
    const auto board = m.snapshot();
    NullSearchClock clock;
    AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, true);
    SearchContext ctx(clock, view);
    analysePosition(ctx, *stack, AnalysisMode::AllWinLossDraw, 16);
    // The window is gone; every legal square carries its word, in white (white to move), and its
    // cell is stale so that the next refresh wipes the notes.
    EXPECT_EQ(m.count(180, 400, 505, 439, 7), 0);
    for (int e = 0; e < p.emptyCount; ++e) {
        // An entry in empties carries LEGAL_FLAG above its six square bits, hence the mask. In the
        // half turn square s stands at 63 - s, so h2, square 15, is looked for at view cell 48.
        const int v = applySymmetry(3, p.empties[e] & 63);
        const int x = 44 * (v % 8), y = 44 * (v / 8);
        EXPECT_EQ(displays[0].cells[size_t(v)], STALE_CELL);
        const int lit = m.count(101 + x, 55 + y, 136 + x, 62 + y, 15);
        if (p.empties[e] & LEGAL_FLAG)
            EXPECT_GT(lit, 10) << squareName(p.empties[e] & 63);
        else
            EXPECT_EQ(lit, 0) << squareName(p.empties[e] & 63);
    }
    // Written for a person to look at; it has to come before the refresh, which wipes the notes.
    writeIndexedPng(std::string(KELPO_PICTURE_DIR) + "/analysis_on_board.png", m.snapshot().data(),
                    SCREEN_WIDTH, SCREEN_HEIGHT, standardPalette, 1);
    // The refresh returns the number of cells it redrew. Illegal empty squares were marked stale
    // too, so it is all 15.
    EXPECT_EQ(refreshPlayDisplays(m.screen, p, displays, 0), p.emptyCount);
    for (int e = 0; e < p.emptyCount; ++e) {
        const int v = applySymmetry(3, p.empties[e] & 63);
        const int x = 44 * (v % 8), y = 44 * (v / 8);
        // From 101 to 136 is 36 columns and from 28 to 62 is 35 rows, so nothing but the board
        // colour 2 may be left of a note.
        EXPECT_EQ(m.count(101 + x, 28 + y, 136 + x, 62 + y, 2), 36 * 35);
    }
    (void)board;
}

TEST_F(Views, RepliesAreNamedInTheView) {
    FakeMachine expected;
    AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, true);
    displays[0].orientation = 3;
    SquareNote note{SquareNote::Kind::Exact, 0, 4, 60};  // the reply e8 stands on d1 in the view
    view.annotateSquare(note, 2, 2, 0);
    expected.clear(6);
    // The free function draws the reference from finished texts. The view has to arrive at the
    // same picture from the bare note, turning the value 4 into "+4" and square 60 into its name
    // in the turned view.
    annotateSquare(expected.screen, "\xB8", "+4", 2, 2, 0, 3, true);
    EXPECT_EQ(m.snapshot(), expected.snapshot());
}

TEST_F(Views, BookScoresStandOnTheViewCellAndRepaintNextTime) {
    FakeMachine fresh;
    Position p{};
    setStartRows(p);
    p.sideToMove = BLACK;
    rebuildPosition(p);
    displays[0].orientation = 3;
    refreshPlayDisplays(m.screen, p, displays);
    BookScreenView book(m.screen, displays[0]);
    const Square c4 = 26;  // in the half turn: view cell 37 (row 4, column 5)
    book.drawBookScore(c4, WHITE, -7);
    book.setCell(c4, REPAINT_CELL);
    // The score ends at its lower right corner, here (356, 211), and the field checked reaches 35
    // pixels left and 7 up from there.
    const int x = 44 * 5 + 136, y = 44 * 4 + 35;
    EXPECT_EQ(m.count(x - 35, y - 7, x, y, 6), 0);
    EXPECT_GT(m.count(x - 35, y - 7, x, y, 15), 10);  // white to move: the white disc colour
    // Cells are signed bytes, so the code is narrowed in the same way before comparing.
    EXPECT_EQ(displays[0].cells[37], int8_t(REPAINT_CELL));
    // Only the marked cell is drawn again, since the others still match the position. Drawing its
    // empty square takes the score away.
    EXPECT_EQ(drawDiscs(m.screen, p, displays[0]), 1);
    EXPECT_EQ(m.count(x - 35, y - 7, x, y, 15), 0);
}

TEST_F(Views, ClockDigitsGoToTheScreen) {
    ClockScreenView view(m.screen);
    // The view is handed in as the clocks' display, so setting a limit must reach the screen
    // without a direct call to the view.
    GameClocks clocks{ClockDevices{&m.ticks, nullptr, nullptr, nullptr, &view}};
    // 5460 ticks at about 18.2 a second are 300 seconds, shown as 5:00.
    clocks.setClockLimit(1, 5460);
    // 5:00 on black's clock: the minute digit 5 at x 105 has its top bar lit in colour 0.
    EXPECT_EQ(m.at(110, 472 - 25), 0);
    EXPECT_GT(m.count(87, 447, 161, 472, 7), 0);
    EXPECT_EQ(m.screen.pointerHidden, 0);
}

}  // namespace
}  // namespace kelpo
