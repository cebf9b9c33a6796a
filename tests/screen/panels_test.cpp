/*
 * Checks the side panels pixel by pixel: each drawing test paints on its own fake machine, then
 * reads single points, counts a colour inside a rectangle whose corners are included, or compares
 * whole snapshots. Clearing to a background colour beforehand lets a test tell untouched pixels
 * from drawn ones. The status line is tested in two halves, the choice of text and colours from a
 * position without drawing, and the box with given colours. Expected coordinates are written out
 * as numbers, so moving or resizing a panel means changing them here too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "fakes.h"
#include "screen/activity_indicator.h"
#include "screen/font.h"
#include "screen/key_cap.h"
#include "screen/panels.h"

namespace kelpo {
namespace {

using test::FakeMachine;

// Reads a small digit back from the screen: the segments lit in `on`, in the bit order of the
// segment patterns; -1 when a segment is in neither colour.
int litSegments(const FakeMachine& m, int x, int y, int on, int off) {
    // Offsets from the digit's bottom-left pixel, and the index is the bit number: bit 0 is the
    // middle bar, bit 3 the bottom one, bit 6 the top one. They span 7 columns and 11 rows, so y
    // is the lowest row.
    const int probes[7][2] = {{3, -5}, {0, -7}, {0, -2}, {3, 0}, {6, -2}, {6, -7}, {3, -10}};
    int bits = 0;
    for (int b = 0; b < 7; ++b) {
        const int c = m.at(x + probes[b][0], y + probes[b][1]);
        if (c == on)
            bits |= 1 << b;
        else if (c != off)
            return -1;
    }
    return bits;
}

// A finished game: the given numbers of black and white discs, the rest empty, and no move
// left for either side.
Position finished(int black, int white) {
    Position p{};
    // Each of the 64 squares is overwritten below: black from square 0, then white, then empty.
    // finished(30, 20) gives squares 0-29 black, 30-49 white and 50-63 empty.
    setStartRows(p);
    for (Square s = 0; s < 64; ++s)
        setSquareContent(p, s, s < black ? BLACK : s < black + white ? WHITE : EMPTY);
    recountPosition(p);
    // Set after the recount, so that both sides end up without a move whatever the counts say.
    p.mobility[0] = p.mobility[1] = 0;
    return p;
}

TEST(Panels, TheStatusLineFollowsTheScreenAndTheGame) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    Position start{};
    setStartRows(start);
    start.sideToMove = BLACK;
    rebuildPosition(start);
    // The side to move is changed before the rebuild, so everything the rebuild derives belongs to
    // that side.
    Position whiteToMove = start;
    whiteToMove.sideToMove = WHITE;
    rebuildPosition(whiteToMove);
    // The empty squares of a finished game count for nobody.
    const Position won = finished(30, 20);
    // 30 against 20 must read as 10; giving the 14 empty squares to the winner would make it 24.
    const Position lost = finished(20, 30);
    const Position drawn = finished(25, 25);
    // a is compared with the fill and b with the stipple; equal values mean a plain box. The first
    // four screens ignore the game and name themselves, while Board takes its text from the
    // position.
    struct Case {
        ScreenMode screen;
        const Position* p;
        const char* text;
        int textColour, second, a, b;
        bool over;
    } cases[] = {
        {ScreenMode::Record, &start, "Inserisci Referto", 0, 15, 3, 11, false},
        {ScreenMode::SetUp, &start, "Inserisci le Pedine", 0, 15, 2, 10, false},
        {ScreenMode::Database, &start, "Data Base K5THOR.DBA", 0, 15, 5, 13, false},
        {ScreenMode::Analysis, &start, "Analisi globale", 0, 15, 3, 11, false},
        {ScreenMode::Board, &start, "Mossa n\xF8 1 al NERO\x89", 0, 0, 7, 7, false},
        {ScreenMode::Board, &whiteToMove, "Mossa n\xF8 1 al BIANCO", 15, 15, 9, 9, false},
        {ScreenMode::Board, &won, "NERO vince di 10", 0, 0, 7, 7, true},
        {ScreenMode::Board, &lost, "BIANCO vince di 10", 15, 15, 9, 9, true},
        {ScreenMode::Board, &drawn, "Partita Pari", 0, 15, 2, 10, true},
    };
    for (const Case& c : cases) {
        const StatusLine l = statusLineFor(c.screen, *c.p);
        EXPECT_EQ(l.text, c.text);
        EXPECT_EQ(l.textColour, c.textColour) << c.text;
        EXPECT_EQ(l.secondColour, c.second) << c.text;
        EXPECT_EQ(l.fill, c.a) << c.text;
        EXPECT_EQ(l.stipple, c.b) << c.text;
        EXPECT_EQ(l.gameOver, c.over) << c.text;
    }
    EXPECT_EQ(won.emptyCount, 14);
}

TEST(Panels, TwoDigitNumbers) {
    struct Case {
        int value, tens, units;  // 10 is blank
    };
    const Case cases[] = {{7, 10, 7}, {0, 10, 0}, {-1, 10, 10}, {45, 4, 5}, {99, 9, 9}, {10, 1, 0}};
    FakeMachine m;
    m.clear(6);
    // The numbers are drawn over each other without clearing, so each draw must also repaint its
    // unlit segments in colour 7, or segments of the previous number would still read as lit.
    for (const Case& c : cases) {
        drawTwoDigitNumber(m.screen, int16_t(c.value), 40, 457, 0, 7);
        EXPECT_EQ(litSegments(m, 40, 457, 0, 7), smallSegmentPatterns[size_t(c.tens)]) << c.value;
        EXPECT_EQ(litSegments(m, 52, 457, 0, 7), smallSegmentPatterns[size_t(c.units)]) << c.value;
    }
    // Nothing outside the two digits.
    EXPECT_EQ(m.count(47, 447, 51, 457, 6), 5 * 11);
    // Digits start at x 40 and 52 and fill rows 447 to 457, so row 446 must keep the background
    // across all 19 columns.
    EXPECT_EQ(m.count(40, 446, 58, 446, 6), 19);
}

TEST(Panels, DiscBarParts) {
    struct Case {
        int black, empties, white;
        std::vector<std::pair<int, int>> probes;  // x on the bar's second row, its colour
    };
    // Where two parts meet there is a dark column of 8, then the next part's light edge. With 30
    // black and 34 empty, black runs to 553, 8 stands at 554, the edge 10 at 555 and the body 2
    // from 556.
    const Case cases[] = {
        {0, 64, 0, {{482, 10}, {483, 2}, {633, 2}}},
        {30, 34, 0, {{483, 0}, {553, 0}, {554, 8}, {555, 10}, {556, 2}, {633, 2}}},
        {0, 40, 24, {{483, 2}, {576, 2}, {577, 8}, {578, 15}, {633, 7}}},
        {10,
         20,
         34,
         {{482, 9}, {483, 0}, {506, 0}, {507, 8}, {508, 10}, {554, 2}, {555, 8}, {556, 15}}},
    };
    for (const Case& c : cases) {
        FakeMachine m;
        drawDiscBar(m.screen, c.black, c.empties, c.white);
        for (auto [x, colour] : c.probes)
            EXPECT_EQ(m.at(x, 305 + (colour == 7 ? 1 : 0) * ((x + 1) % 2)), colour)
                << c.black << "/" << c.empties << "/" << c.white << " at " << x;
        // The edge takes its colour from the leftmost part that has any discs or squares.
        EXPECT_EQ(m.at(483, 304), c.black ? 9 : c.empties ? 10 : 15);  // the top edge line
    }
}

TEST(Panels, StatusBoxIsStippledWhenTheSecondColourDiffers) {
    FakeMachine m;
    drawStatusBox(m.screen, "Partita Pari", 0, 2, 10);
    // The three counts must add up to the whole area, so no other colour can be present.
    EXPECT_EQ(m.count(482, 258, 634, 270, 10) + m.count(482, 258, 634, 270, 2) +
                  m.count(482, 258, 634, 270, 0),
              153 * 13);
    // The stipple colour falls where x + y is even: 482 + 258 is, 483 + 258 is not.
    EXPECT_EQ(m.at(482, 258), 10);
    EXPECT_EQ(m.at(483, 258), 2);
    EXPECT_EQ(m.at(483, 259), 10);
    EXPECT_EQ(m.count(482, 272, 634, 281, 2), 153 * 10);  // the lower part, below the text
    EXPECT_GT(m.count(520, 261, 600, 268, 0), 20);
    drawStatusBox(m.screen, "Mossa", 15, 9, 9);
    // Equal colours give a plain box, and the full count also proves that nothing of the earlier
    // stippled box shows through.
    EXPECT_EQ(m.count(482, 258, 634, 281, 9) + m.count(482, 258, 634, 281, 15), 153 * 24);
}

TEST(Panels, AnalysisRangeLine) {
    FakeMachine m;
    m.clear(6);
    // A start of 0 leaves the line empty, just the background 8.
    showAnalysisRange(m.screen, 0, 3, 60);
    EXPECT_EQ(m.count(482, 340, 634, 348, 8), 153 * 9);
    showAnalysisRange(m.screen, 12, 3, 60);  // from 12 empty squares
    // The expected line is built by hand on a second machine; comparing whole screens also catches
    // anything drawn outside it.
    FakeMachine expected;
    expected.clear(6);
    fillRect(expected.screen, 482, 340, 634, 348, 8);
    drawText(expected.screen, "Analisi  W/L/D da", 487, 348, 0, 11, -1);
    drawText(expected.screen, " 12", 629, 348, 2, 11, -1);
    EXPECT_EQ(m.snapshot(), expected.snapshot());
}

TEST(Panels, BarsGrowFromTheMiddleRow) {
    FakeMachine m;
    m.clear(6);
    std::vector<Position> stack(3);
    stack[0].mobility[0] = 4;
    stack[0].mobility[1] = 0;
    stack[2].mobility[0] = 1;
    stack[2].mobility[1] = 3;
    drawMobilityBars(m.screen, stack, 2, 42, 318);
    // One row a move and two columns an entry: black's 4 moves fill rows 30 to 33 upwards, white's
    // start at row 34 and go down.
    EXPECT_EQ(m.count(42, 318 + 30, 43, 318 + 33, 0), 8);
    EXPECT_EQ(m.at(42, 318 + 29), 6);
    EXPECT_EQ(m.at(42, 318 + 34), 6);
    EXPECT_EQ(m.count(44, 318, 45, 400, 6), 2 * 83);  // entry 1 has no moves
    EXPECT_EQ(m.count(46, 318 + 33, 47, 318 + 33, 0), 2);
    EXPECT_EQ(m.count(46, 318 + 34, 47, 318 + 36, 15), 6);
    stack[1].discCount[0] = 5;  // halved, rounded up
    drawDiscCountBars(m.screen, stack, 2, 42, 255);
    // 5 discs become 3 rows, 31 to 33.
    EXPECT_EQ(m.count(44, 255 + 31, 45, 255 + 33, 0), 6);
    EXPECT_EQ(m.at(44, 255 + 30), 6);
}

TEST(Panels, SlotThumbnails) {
    FakeMachine m;
    m.clear(6);
    std::array<uint8_t, 16> rows{};
    drawSlotThumbnail(m.screen, false, rows, 2);
    // Each square takes 2 by 2 pixels with one dot, hence 64 dots for an unused slot; in a used
    // one the four starting discs leave 60.
    EXPECT_EQ(m.count(528, 316, 543, 331, 7), 64);
    Position p{};
    setStartRows(p);
    std::copy(std::begin(p.rows), std::end(p.rows), rows.begin());
    drawSlotThumbnail(m.screen, true, rows, 2);
    EXPECT_EQ(m.count(528, 316, 543, 331, 10), 60);
    EXPECT_EQ(m.at(528 + 6, 316 + 6), 15);  // d4
    EXPECT_EQ(m.at(528 + 8, 316 + 6), 0);   // e4
    EXPECT_EQ(m.at(528 + 6, 316 + 8), 0);   // d5
    EXPECT_EQ(m.at(528 + 8, 316 + 8), 15);  // e5
    EXPECT_EQ(m.at(529, 316), 6);           // one dot a square, every other pixel
}

TEST(Panels, ActivityIndicatorMovesOnEverySecondTick) {
    FakeMachine m;
    m.clear(3);
    ActivityIndicator a;
    activityIndicator(m.screen, a, ActivityOp::Reset);
    activityIndicator(m.screen, a, ActivityOp::ColourA, 0);
    activityIndicator(m.screen, a, ActivityOp::ColourB, 15);
    activityIndicator(m.screen, a, ActivityOp::EraseColour, 3);
    // Colours must be set before the first step; the erase colour equals the background, so old
    // ball positions vanish.
    activityIndicator(m.screen, a, ActivityOp::Step);  // the first step draws at once
    EXPECT_EQ(a.xA, 557);
    EXPECT_EQ(a.xB, 551);
    EXPECT_EQ(a.glyphA, 0xDC);
    EXPECT_EQ(a.glyphB, 0xDF);
    const auto drawn = m.snapshot();
    EXPECT_NE(drawn, std::vector<uint8_t>(drawn.size(), 3));
    activityIndicator(m.screen, a, ActivityOp::Step);  // the same tick: nothing
    EXPECT_EQ(m.snapshot(), drawn);
    m.ticks.advance(1);
    activityIndicator(m.screen, a, ActivityOp::Step);  // the first change only counts
    EXPECT_EQ(m.snapshot(), drawn);
    m.ticks.advance(1);
    activityIndicator(m.screen, a, ActivityOp::Step);
    EXPECT_EQ(a.xA, 560);
    // The balls mirror each other: 557 + 551 and 560 + 548 both make 1108.
    EXPECT_EQ(a.xA + a.xB, 1108);
    EXPECT_NE(m.snapshot(), drawn);
    // The balls turn at the ends of their run.
    int lowest = a.xA, highest = a.xA;
    // 400 ticks give 200 moves of 3 pixels; a full run from 482 to 626 takes 48, so both ends are
    // reached.
    for (int i = 0; i < 400; ++i) {
        m.ticks.advance(1);
        activityIndicator(m.screen, a, ActivityOp::Step);
        lowest = std::min<int>(lowest, a.xA);
        highest = std::max<int>(highest, a.xA);
    }
    EXPECT_EQ(lowest, 482);
    EXPECT_EQ(highest, 626);
    // Only the result line is ever touched.
    const auto after = m.snapshot();
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (y < 272 || y > 280) {
                // ASSERT stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(after[size_t(y * SCREEN_WIDTH + x)], 3) << x << "," << y;
            }
}

TEST(Panels, KeyCap) {
    FakeMachine m;
    m.clear(7);
    // The colour argument holds two values: the high byte 0x0C is the top face, 12, and the low
    // byte 4 the sides.
    drawKeyCap(m.screen, 200, 426, 247, 0x0C04, "Esc", 1);
    EXPECT_EQ(m.count(200, 426, 247, 426, 0), 48);  // the base line
    EXPECT_EQ(m.at(201, 420), 4);                   // a side
    EXPECT_EQ(m.at(210, 410), 12);                  // the top face
    EXPECT_EQ(m.at(206, 407), 0);                   // its frame
    EXPECT_GT(m.count(207, 410, 240, 417, 0), 10);  // the label
    EXPECT_EQ(m.at(200, 412), 7);                   // above the outer sides
}

}  // namespace
}  // namespace kelpo
