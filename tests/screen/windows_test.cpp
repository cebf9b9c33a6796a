/*
 * Checks that whatever is drawn over the screen can be taken away again without a trace. Saved
 * blocks hold the covered pixels as whole bytes in four planes; the windows save such a block
 * first, draw on top and put it back on closing, and the guards do this on leaving a scope. A
 * memory limit shared by the open blocks decides whether a window can open at all. The swap file
 * does the same job through a file on disk. Most tests paint a pattern, take a snapshot, draw,
 * restore and compare.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fakes.h"
#include "screen/input_devices.h"
#include "screen/windows.h"

namespace kelpo {
namespace {

using test::FakeMachine;

// A screen where every pixel tells where it is, so a misplaced restore shows.
void paintPattern(FakeMachine& m) {
    // The x / 8 term keeps neighbouring bytes apart: 8 pixels to the right the colour moves on by
    // 57, which is 9 modulo 16. Without it the pattern would repeat every 16 pixels, and a block
    // put back 16 pixels off would go unnoticed.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            m.video.pixels()[y * SCREEN_WIDTH + x] = uint8_t((x * 7 + y * 3 + x / 8) & 15);
}

// The limit is shared state that outlives a test. Resetting it in a destructor also works when an
// ASSERT leaves the test early.
struct Memory {
    ~Memory() { setBlockMemoryLimit(-1); }
};

TEST(SavedBlocks, WholeBytesAreSavedAndRestored) {
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();
    BlockHandle b = saveBlock(m.screen, 440, 300, 105, 273);  // corners in any order
    ASSERT_TRUE(b);
    // Columns are bytes of 8 pixels: 105 / 8 is 13 and 440 / 8 is 55.
    EXPECT_EQ(b->leftColumn, 13);
    EXPECT_EQ(b->rightColumn, 55);
    EXPECT_EQ(b->top, 273);
    EXPECT_EQ(b->bottom, 300);
    // 43 columns by 28 rows are 1204 bytes a plane and 4816 for four planes. That makes 301
    // paragraphs of 16 bytes, plus 2.
    EXPECT_EQ(b->paragraphs, (43 * 28) / 4 + 2);
    // Planes 3 to 0, rows top down, bytes right to left.
    EXPECT_EQ(b->bytes[0], readPlaneByte(m.video, 3, 273, 55));
    // The first row takes bytes 0 to 42, so byte 42 is its left end.
    EXPECT_EQ(b->bytes[42], readPlaneByte(m.video, 3, 273, 13));
    EXPECT_EQ(b->bytes.back(), readPlaneByte(m.video, 0, 300, 13));

    // A larger area than the block is wiped, so that restoring too much shows as well as restoring
    // too little.
    fillRect(m.screen, 0, 260, 639, 310, 0);
    restoreBlock(m.screen, std::move(b));
    for (int y = 260; y <= 310; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Whole bytes come back: asked for 105 to 440, the block covers x 104 (13 * 8) to 447
            // (55 * 8 + 7).
            const bool inBlock = x >= 104 && x <= 447 && y >= 273 && y <= 300;
            ASSERT_EQ(m.at(x, y), inBlock ? before[size_t(y * SCREEN_WIDTH + x)] : 0)
                << x << "," << y;
        }
    // Restoring consumes the handle and gives its memory back.
    EXPECT_EQ(blockMemoryInUse(), 0);
}

TEST(Windows, FrameFaceAndShadow) {
    FakeMachine m;
    m.clear(6);
    BlockHandle w = openWindow(m.screen, 105, 273, 435, 300, 15, 7, 3, 5);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->leftColumn, 13);
    // The saved block must include the shadow, which reaches 5 pixels further right, to 440.
    EXPECT_EQ(w->rightColumn, 440 / 8);
    struct Pixel {
        int x, y, colour;
    };
    // Points are picked on both sides of each border. The shadow is the window's rectangle moved 5
    // right and 5 down, so it starts at x 110 and y 278 and ends at (440, 305); the pixels just
    // beyond keep colour 6.
    const Pixel pixels[] = {
        {105, 273, 15}, {434, 273, 15}, {105, 299, 15},  // light outer edge
        {435, 273, 8},  {435, 300, 8},  {105, 300, 8},   // dark outer edge
        {106, 274, 7},  {108, 290, 7},  {433, 298, 7},   // frame band
        {109, 276, 0},  {109, 297, 0},  {200, 276, 0},   // sunk inner edge
        {110, 297, 15}, {431, 290, 15}, {110, 277, 3},  {430, 296, 3}, {250, 285, 3},  // face
        {110, 301, 0},  {440, 305, 0},  {436, 278, 0},                                 // shadow
        {109, 301, 6},  {436, 277, 6},  {441, 305, 6},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(m.at(p.x, p.y), p.colour) << p.x << "," << p.y;
    closeWindow(m.screen, std::move(w));
    EXPECT_EQ(m.count(0, 0, 639, 479, 6), 640 * 480);
}

TEST(Windows, SplitWindowHasTwoPanesAndAButtonBand) {
    FakeMachine m;
    m.clear(6);
    BlockHandle w = openSplitWindow(m.screen, 100, 100, 300, 250, 13, 5, 7, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(m.at(150, 150), 7);   // upper face
    EXPECT_EQ(m.at(150, 240), 7);   // lower face
    EXPECT_EQ(m.at(150, 227), 5);   // band between the panes
    EXPECT_EQ(m.at(290, 150), 5);   // button band
    EXPECT_EQ(m.at(278, 150), 13);  // right edge of the upper pane
    EXPECT_EQ(m.at(104, 150), 0);   // left edge of the upper pane
    EXPECT_EQ(m.at(150, 234), 0);   // top edge of the lower pane
    EXPECT_EQ(m.at(301, 251), 6);   // no shadow
    closeWindow(m.screen, std::move(w));
    EXPECT_EQ(m.count(0, 0, 639, 479, 6), 640 * 480);
}

TEST(Windows, NestedWindowsCloseInReverseOrder) {
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();
    BlockHandle a = openWindow(m.screen, 100, 100, 300, 200, 15, 7, 7, 5);
    // Taken with the first window open, since closing the second must bring back this state and
    // not the empty screen.
    const auto withA = m.snapshot();
    BlockHandle b = openWindow(m.screen, 200, 150, 400, 260, 11, 3, 3, 5);
    ASSERT_TRUE(a && b);
    closeWindow(m.screen, std::move(b));
    EXPECT_EQ(m.snapshot(), withA);
    closeWindow(m.screen, std::move(a));
    EXPECT_EQ(m.snapshot(), before);

    // Closed in the order of opening, the second restore brings back the first window.
    a = openWindow(m.screen, 100, 100, 300, 200, 15, 7, 7, 5);
    // Opened over the first window, it saves that window's pixels where the two overlap, roughly x
    // 200 to 300 and y 150 to 200.
    b = openWindow(m.screen, 200, 150, 400, 260, 11, 3, 3, 5);
    closeWindow(m.screen, std::move(a));
    closeWindow(m.screen, std::move(b));
    EXPECT_EQ(m.at(250, 160), 7);  // A's face, put back by B's block
    EXPECT_NE(m.snapshot(), before);
}

TEST(Windows, GuardsCloseOnTheWayOut) {
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();
    {
        // Locals are destroyed in reverse order of declaration, so a popup declared after the
        // question closes before it, as nested windows need.
        WindowGuard question(m.screen, openWindow(m.screen, 105, 273, 435, 300, 15, 7, 7, 5));
        WindowGuard popup(m.screen, openWindow(m.screen, 300, 150, 630, 300, 11, 3, 3, 5));
        ASSERT_TRUE(question && popup);
        // After an early close the guard is empty, and its destructor must not restore a second
        // time.
        popup.close();
        EXPECT_FALSE(popup);
        // The question window is still open: its face shows left of where the popup stood.
        EXPECT_EQ(m.at(200, 290), 7);
    }
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_EQ(blockMemoryInUse(), 0);
}

TEST(Windows, WithoutMemoryNothingIsDrawn) {
    // Declared first, so it is destroyed last, after the handles below are gone.
    Memory reset;
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();
    // With its shadow the window needs 43 columns by 33 rows, about 356 paragraphs by the sum
    // checked for saved blocks. A limit of 100 is too small, and the open must fail before
    // anything is drawn.
    setBlockMemoryLimit(100);
    EXPECT_FALSE(openWindow(m.screen, 105, 273, 435, 300, 15, 7, 7, 5));
    EXPECT_FALSE(openSplitWindow(m.screen, 105, 273, 435, 300, 15, 7, 7, 5));
    EXPECT_EQ(m.snapshot(), before);

    // The budget is shared: a second window fails while the first is open.
    setBlockMemoryLimit(400);
    BlockHandle a = openWindow(m.screen, 105, 273, 435, 300, 15, 7, 7, 5);
    ASSERT_TRUE(a);
    EXPECT_FALSE(openWindow(m.screen, 105, 100, 435, 127, 15, 7, 7, 5));
    closeWindow(m.screen, std::move(a));
    EXPECT_TRUE(openWindow(m.screen, 105, 100, 435, 127, 15, 7, 7, 5));
}

TEST(Windows, AShadowPastTheScreenEdgeIsCut) {
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();
    // The shadow would reach (644, 484). The saved block stops at the last byte column, 639 / 8 =
    // 79, and at row 479.
    BlockHandle w = openWindow(m.screen, 400, 400, 639, 479, 15, 7, 7, 5);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rightColumn, 79);
    EXPECT_EQ(w->bottom, 479);
    closeWindow(m.screen, std::move(w));
    EXPECT_EQ(m.snapshot(), before);
    // An empty handle, which is what a failed open returns, is accepted here.
    restoreBlock(m.screen, nullptr);
}

TEST(Windows, DrawingHidesThePointer) {
    FakeMachine m;
    mouseReset(m.screen);
    showMouse(m.screen);
    // Counted after the pointer is set up, so a higher number later comes from opening the window.
    const int calls = m.mouse.visibilityCalls;
    BlockHandle w = openWindow(m.screen, 105, 273, 435, 300, 15, 7, 7, 5);
    EXPECT_TRUE(m.mouse.visible_);
    EXPECT_GT(m.mouse.visibilityCalls, calls);
    closeWindow(m.screen, std::move(w));
    EXPECT_EQ(m.screen.pointerHidden, 0);
}

}  // namespace
}  // namespace kelpo

namespace kelpo {
namespace {

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the generated name over the six X in place, so it needs a writable array
        // and not a literal.
        char name[] = "/tmp/kelpo_swap_XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(SwapFile, TheQuitQuestionAndTheHelpPagesBringTheScreenBack) {
    TempDir dir;
    const std::string swap = dir.path + "/" + SWAP_FILE_NAME;
    FakeMachine m;
    paintPattern(m);
    const auto before = m.snapshot();

    // The quit question: the whole screen, darkened, then answered no.
    ASSERT_TRUE(saveToSwapFile(m.screen, 0, 0, 639, 479, swap));
    // The masks 0x55 and 0xAA are complementary bit patterns, so alternate rows are darkened in a
    // checkerboard.
    for (int16_t y = 0; y < SCREEN_HEIGHT; ++y) darkenRow(m.screen, y, y % 2 ? 0x55 : 0xAA);
    EXPECT_NE(m.snapshot(), before);
    // Only the top left corner is passed in; the size of the picture has to come from the file.
    ASSERT_TRUE(loadFromSwapFile(m.screen, 0, 0, swap));
    EXPECT_EQ(m.snapshot(), before);

    // The help pages cover (16, 24)-(623, 455); the file is rewritten on every use.
    ASSERT_TRUE(saveToSwapFile(m.screen, 16, 24, 623, 455, swap));
    fillRect(m.screen, 0, 0, 639, 479, 3);
    ASSERT_TRUE(loadFromSwapFile(m.screen, 16, 24, swap));
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool inside = x >= 16 && x <= 623 && y >= 24 && y <= 455;
            ASSERT_EQ(m.at(x, y), inside ? before[size_t(y * SCREEN_WIDTH + x)] : 3)
                << x << "," << y;
        }
    EXPECT_EQ(m.video.palette()[0], (Rgb{0, 0, 0}));  // the palette is left alone

    deleteSwapFile(swap);
    EXPECT_FALSE(std::filesystem::exists(swap));
    // A load that fails must report it and leave the screen alone.
    const auto now = m.snapshot();
    EXPECT_FALSE(loadFromSwapFile(m.screen, 0, 0, swap));
    EXPECT_EQ(m.snapshot(), now);
    EXPECT_FALSE(saveToSwapFile(m.screen, 0, 0, 639, 479, dir.path + "/no/such/dir/x.swp"));
}

}  // namespace
}  // namespace kelpo
