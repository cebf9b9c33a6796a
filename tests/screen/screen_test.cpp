/*
 * Checks the drawing primitives and the plane-by-plane view of the screen on a fake machine. Each
 * test draws on a known background and then counts pixels of one colour or reads single ones.
 * Counts over the whole screen also catch pixels drawn outside the shape.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fakes.h"
#include "screen/screen.h"

namespace kelpo {
namespace {

using test::FakeMachine;

// Widths of the rows of a shape drawn in colour 1 on a clear screen, top to bottom.
std::vector<int> rowWidths(FakeMachine& m) {
    std::vector<int> widths;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const int n = m.count(0, y, SCREEN_WIDTH - 1, y, 1);
        // Empty rows are skipped, so the first entry is the shape's top row. The number is a count
        // of pixels, not a distance between ends.
        if (n) widths.push_back(n);
    }
    return widths;
}

TEST(Primitives, FillRectCornersInAnyOrder) {
    FakeMachine a, b;
    fillRect(a.screen, 13, 20, 70, 31, 5);
    fillRect(b.screen, 70, 31, 13, 20, 5);
    EXPECT_EQ(a.snapshot(), b.snapshot());
    // Both corners belong to the rectangle: 70 - 13 + 1 = 58 columns and 31 - 20 + 1 = 12 rows.
    EXPECT_EQ(a.count(0, 0, 639, 479, 5), 58 * 12);
    EXPECT_EQ(a.at(13, 20), 5);
    EXPECT_EQ(a.at(70, 31), 5);
    EXPECT_EQ(a.at(12, 20), 0);
    EXPECT_EQ(a.at(71, 31), 0);
}

TEST(Primitives, OnePixelColumnInsideOneByte) {
    FakeMachine m;
    m.clear(3);
    // Pixel 10 shares its screen byte with 8 to 15, so its neighbours 9 and 11 show whether the
    // rest of the byte is kept.
    fillRect(m.screen, 10, 5, 10, 9, 12);
    EXPECT_EQ(m.count(0, 0, 639, 479, 12), 5);
    EXPECT_EQ(m.count(10, 5, 10, 9, 12), 5);
    EXPECT_EQ(m.at(9, 5), 3);
    EXPECT_EQ(m.at(11, 9), 3);
}

TEST(Primitives, ShapesOffTheScreenAreCut) {
    FakeMachine m;
    fillRect(m.screen, 630, 470, 700, 500, 4);
    // Only columns 630 to 639 and rows 470 to 479 are on the screen.
    EXPECT_EQ(m.count(0, 0, 639, 479, 4), 10 * 10);
    fillDisc(m.screen, 639, 479, 18, 6);  // would run past the end of the screen memory
    EXPECT_EQ(m.at(639, 479), 6);
    putPixel(m.screen, -1, 0, 7);
    EXPECT_EQ(m.count(0, 0, 639, 479, 7), 0);
}

TEST(Primitives, DiscRows) {
    struct Case {
        int r;
        std::vector<int> widths;
    };
    // Radius r gives 2r + 1 rows. At 2 and 3 the top and bottom rows are three pixels wide, not
    // one.
    const Case cases[] = {
        {0, {1}},
        {1, {1, 3, 1}},
        {2, {3, 5, 5, 5, 3}},
        {3, {3, 5, 7, 7, 7, 5, 3}},
    };
    for (const Case& c : cases) {
        FakeMachine m;
        fillDisc(m.screen, 100, 100, int16_t(c.r), 1);
        EXPECT_EQ(rowWidths(m), c.widths) << "r = " << c.r;
    }
}

TEST(Primitives, BoardDiscIs37AcrossWithThreePixelCaps) {
    FakeMachine m;
    fillDisc(m.screen, 200, 200, 18, 1);
    const std::vector<int> w = rowWidths(m);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w.front(), 3);
    EXPECT_EQ(w.back(), 3);
    // Index 18 is the centre row, with 18 rows above and 18 below; it runs from 182 to 218.
    EXPECT_EQ(w[18], 37);
    EXPECT_EQ(m.count(182, 200, 218, 200, 1), 37);
    EXPECT_EQ(m.count(199, 182, 201, 182, 1), 3);
}

TEST(Primitives, PlusAndCross) {
    FakeMachine m;
    drawPlus(m.screen, 50, 50, 3, 1);
    // Two arms of 7 pixels share the centre: 7 + 7 - 1 = 13.
    EXPECT_EQ(m.count(0, 0, 639, 479, 1), 13);
    EXPECT_EQ(m.count(47, 50, 53, 50, 1), 7);
    EXPECT_EQ(m.count(50, 47, 50, 53, 1), 7);

    m.clear(9);
    drawCross(m.screen, 100, 100, 2, 1);
    // Four arms of two pixels each; the centre keeps the background, unlike the plus.
    EXPECT_EQ(m.count(0, 0, 639, 479, 1), 8);
    EXPECT_EQ(m.at(100, 100), 9);
    for (auto [x, y] : {std::pair{98, 98}, {99, 99}, {102, 98}, {101, 99}, {98, 102}, {102, 102}})
        EXPECT_EQ(m.at(x, y), 1) << x << "," << y;
}

TEST(Primitives, DitherSetsEveryOtherPixelOnADiagonalGrid) {
    FakeMachine m;
    m.clear(7);
    ditherRect(m.screen, 10, 20, 14, 24, 2);  // 5 x 5, odd both ways
    for (auto [x, y] : {std::pair{10, 20}, {14, 20}, {10, 24}, {14, 24}, {11, 21}, {13, 23}})
        EXPECT_EQ(m.at(x, y), 2) << x << "," << y;
    for (auto [x, y] : {std::pair{11, 20}, {10, 21}, {15, 25}, {12, 21}})
        EXPECT_EQ(m.at(x, y), 7) << x << "," << y;
    // Pixels are set where both offsets from the corner are even, 3 * 3 = 9, or both odd, 2 * 2 =
    // 4.
    EXPECT_EQ(m.count(10, 20, 14, 24, 2), 9 + 4);
    EXPECT_EQ(m.count(0, 0, 639, 479, 2), 13);
}

TEST(Primitives, DarkenRowBlacksOutTheMaskedPixels) {
    FakeMachine m;
    m.clear(15);
    // A set mask bit blacks out its pixel, the highest bit being the leftmost, and the mask
    // repeats for each of the 80 bytes in the row.
    darkenRow(m.screen, 4, 0xAA);
    darkenRow(m.screen, 5, 0x55);
    EXPECT_EQ(m.at(0, 4), 0);
    EXPECT_EQ(m.at(1, 4), 15);
    EXPECT_EQ(m.at(638, 4), 0);
    EXPECT_EQ(m.at(0, 5), 15);
    EXPECT_EQ(m.at(639, 5), 0);
    // Half of each row is black: 320 + 320.
    EXPECT_EQ(m.count(0, 4, 639, 5, 0), 640);
    EXPECT_EQ(m.count(0, 3, 639, 3, 15), 640);
}

TEST(ScreenModel, PlaneBytesFollowTheVgaLayout) {
    FakeMachine m;
    putPixel(m.screen, 9, 3, 5);      // planes 0 and 2, byte column 1, bit 6
    putPixel(m.screen, 639, 479, 8);  // plane 3, last byte of the screen, bit 0
    EXPECT_EQ(readPlaneByte(m.video, 0, 3, 1), 0x40);
    EXPECT_EQ(readPlaneByte(m.video, 1, 3, 1), 0x00);
    EXPECT_EQ(readPlaneByte(m.video, 2, 3, 1), 0x40);
    EXPECT_EQ(readPlaneByte(m.video, 3, 479, 79), 0x01);
    // Reads one row below or one column right of the screen give 0.
    EXPECT_EQ(readPlaneByte(m.video, 0, 480, 0), 0);
    EXPECT_EQ(readPlaneByte(m.video, 0, 0, 80), 0);

    // Writing one plane leaves the others alone.
    writePlaneByte(m.video, 1, 3, 1, 0xC0);
    // 0xC0 covers pixels 8 and 9, and plane 1 is worth 2: pixel 8 goes from 0 to 2, pixel 9 from 5
    // to 7.
    EXPECT_EQ(m.at(8, 3), 2);
    EXPECT_EQ(m.at(9, 3), 7);
    EXPECT_EQ(m.at(10, 3), 0);
    writePlaneByte(m.video, 1, 3, 80, 0xFF);  // off the screen: ignored
}

TEST(ScreenModel, GraphicsModeClearsTheScreenAndPalettesKeepSixBits) {
    FakeMachine m;
    // A coloured screen first, so that the clearing by the mode change can be seen.
    m.clear(9);
    setGraphicsMode(m.screen);
    EXPECT_TRUE(m.video.graphics_);
    EXPECT_EQ(m.count(0, 0, 639, 479, 0), 640 * 480);
    loadPalette(m.screen, standardPalette);
    const Rgb p12 = m.video.palette()[12];
    // Loading drops the two low bits of each colour: 0xFF becomes 63 and 0x5F becomes 23.
    EXPECT_EQ(p12.r, 0xFF >> 2);
    EXPECT_EQ(p12.g, 0x73 >> 2);
    EXPECT_EQ(p12.b, 0x5F >> 2);
    setTextMode(m.screen);
    EXPECT_FALSE(m.video.graphics_);
}

}  // namespace
}  // namespace kelpo
