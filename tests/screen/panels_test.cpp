#include <gtest/gtest.h>

#include <vector>

#include "board/position_helpers.h"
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

TEST(Panels, TwoDigitNumbers) {
    struct Case {
        int value, tens, units;  // 10 is blank
    };
    const Case cases[] = {{7, 10, 7}, {0, 10, 0}, {-1, 10, 10}, {45, 4, 5}, {99, 9, 9}, {10, 1, 0}};
    FakeMachine m;
    m.clear(6);
    for (const Case& c : cases) {
        drawTwoDigitNumber(m.screen, int16_t(c.value), 40, 457, 0, 7);
        EXPECT_EQ(litSegments(m, 40, 457, 0, 7), smallSegmentPatterns[size_t(c.tens)]) << c.value;
        EXPECT_EQ(litSegments(m, 52, 457, 0, 7), smallSegmentPatterns[size_t(c.units)]) << c.value;
    }
    // Nothing outside the two digits.
    EXPECT_EQ(m.count(47, 447, 51, 457, 6), 5 * 11);
    EXPECT_EQ(m.count(40, 446, 58, 446, 6), 19);
}

TEST(Panels, DiscBarParts) {
    struct Case {
        int black, empties, white;
        std::vector<std::pair<int, int>> probes;  // x on the bar's second row, its colour
    };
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
        EXPECT_EQ(m.at(483, 304), c.black ? 9 : c.empties ? 10 : 15);  // the top edge line
    }
}

TEST(Panels, StatusBoxIsStippledWhenTheSecondColourDiffers) {
    FakeMachine m;
    drawStatusBox(m.screen, "Partita Pari", 0, 2, 10);
    EXPECT_EQ(m.count(482, 258, 634, 270, 10) + m.count(482, 258, 634, 270, 2) +
                  m.count(482, 258, 634, 270, 0),
              153 * 13);
    EXPECT_EQ(m.at(482, 258), 10);
    EXPECT_EQ(m.at(483, 258), 2);
    EXPECT_EQ(m.at(483, 259), 10);
    EXPECT_EQ(m.count(482, 272, 634, 281, 2), 153 * 10);  // the lower part, below the text
    EXPECT_GT(m.count(520, 261, 600, 268, 0), 20);
    drawStatusBox(m.screen, "Mossa", 15, 9, 9);
    EXPECT_EQ(m.count(482, 258, 634, 281, 9) + m.count(482, 258, 634, 281, 15), 153 * 24);
}

TEST(Panels, AnalysisRangeLine) {
    FakeMachine m;
    m.clear(6);
    showAnalysisRange(m.screen, 0, 3, 60);
    EXPECT_EQ(m.count(482, 340, 634, 348, 8), 153 * 9);
    showAnalysisRange(m.screen, 12, 3, 60);  // from 12 empty squares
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
    EXPECT_EQ(m.count(42, 318 + 30, 43, 318 + 33, 0), 8);
    EXPECT_EQ(m.at(42, 318 + 29), 6);
    EXPECT_EQ(m.at(42, 318 + 34), 6);
    EXPECT_EQ(m.count(44, 318, 45, 400, 6), 2 * 83);  // entry 1 has no moves
    EXPECT_EQ(m.count(46, 318 + 33, 47, 318 + 33, 0), 2);
    EXPECT_EQ(m.count(46, 318 + 34, 47, 318 + 36, 15), 6);
    stack[1].discCount[0] = 5;  // halved, rounded up
    drawDiscCountBars(m.screen, stack, 2, 42, 255);
    EXPECT_EQ(m.count(44, 255 + 31, 45, 255 + 33, 0), 6);
    EXPECT_EQ(m.at(44, 255 + 30), 6);
}

TEST(Panels, SlotThumbnails) {
    FakeMachine m;
    m.clear(6);
    std::array<uint8_t, 16> rows{};
    drawSlotThumbnail(m.screen, false, rows, 2);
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
    EXPECT_EQ(a.xA + a.xB, 1108);
    EXPECT_NE(m.snapshot(), drawn);
    // The balls turn at the ends of their run.
    int lowest = a.xA, highest = a.xA;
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
                ASSERT_EQ(after[size_t(y * SCREEN_WIDTH + x)], 3) << x << "," << y;
            }
}

TEST(Panels, KeyCap) {
    FakeMachine m;
    m.clear(7);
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
