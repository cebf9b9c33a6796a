// docs/screens/displays.png: the boards and panels drawn on the in-memory screen, over a plain
// stand-in for the play screen's picture. Written to the test's build folder, and into the tree
// with KELPO_DOCS_DIR=$PWD/docs build/tests/screen/test_screen --gtest_filter='DocsPictures.*'.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "fakes.h"
#include "platform/screenshot.h"
#include "screen/activity_indicator.h"
#include "screen/analysis_screen_view.h"
#include "screen/board_display.h"
#include "screen/book_screen_view.h"
#include "screen/font.h"
#include "screen/panels.h"
#include "screen/pcx.h"
#include "screen/strip_display.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

using test::FakeMachine;

TEST(DocsPictures, Displays) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    auto stack = std::make_unique<PositionStack>();
    int index = 0;
    MoveList moves{};
    std::string error;
    ASSERT_TRUE(parsePosition("f5d6c3d3c4f4f6f3e6e7d7c5c6d8e3b4e8f8", *stack, index, moves, error))
        << error;
    Position& p = (*stack)[size_t(index)];
    rebuildPosition(p);

    // The screens' pictures as the build draws them; without the archive a plain stand-in.
    const std::string archive = std::string(KELPO_DATA_DIR) + "/K5PCX.Dat";
    FakeMachine m;
    PlayDisplays displays{};
    BoardCursor cursor{};
    LegalMarks marks{};
    resetPlayDisplays(displays, cursor, marks);
    if (showPicture(m.screen, "K5Mask01", 0, 0, false, archive) == PcxStatus::Drawn) {
        showPicture(m.screen, "K5Mask02", 472, 186, false, archive);
        showPicture(m.screen, "K5Mask03", 0, 392, false, archive);
        // As at start-up: the four orientation boards drawn on their wells.
        for (int k = 1; k < PLAY_DISPLAYS; ++k) drawBoardGrid(m.screen, displays[size_t(k)]);
    } else {
        m.clear(6);
        drawBoardGrid(m.screen, displays[0]);
        for (int k = 1; k < PLAY_DISPLAYS; ++k) drawBoardGrid(m.screen, displays[size_t(k)]);
    }
    setDisplayCells(displays, 0);
    // The menu and the buttons, as one pass of the input loop draws them.
    invalidateZones(mainZones.data());
    pollInput(m.screen, mainZones.data(), ScreenMode::Board, 1, 0);
    invalidateZones(mainZones.data());
    refreshPlayDisplays(m.screen, p, displays);
    cursor.row = 2;
    cursor.column = 3;
    moveCursor(m.screen, displays, cursor);
    drawLegalCrosses(m.screen, p, displays[0], marks, true);

    // An analysis as the engine shows it: depth marks, a proven result, the replies.
    const int16_t showReplies = 1;
    ActivityIndicator indicator;
    AnalysisScreenView view(m.screen, displays, cursor, indicator, showReplies, true);
    using Kind = SquareNote::Kind;
    view.annotateSquare({Kind::Exact, 0, 6, 40}, 4, 1, 0);
    view.annotateSquare({Kind::Depth, 9, -4, -1}, 4, 0, 0);
    view.annotateSquare({Kind::Win, 0, 0, -2}, 2, 6, 0);
    BookScreenView book(m.screen, displays[0]);
    book.drawBookScore(53, BLACK, 12);

    drawDiscCounts(m.screen, p);
    drawMobilities(m.screen, p);
    drawStatusBox(m.screen, "Mossa n\xF8 19 al NERO\x89", 0, 7, 7);
    activityIndicator(m.screen, indicator, ActivityOp::EraseColour, 7);
    for (int t = 0; t < 9; ++t) {
        m.ticks.advance(1);
        activityIndicator(m.screen, indicator, ActivityOp::Step);
    }
    drawEmptiesCount(m.screen, p.emptyCount);
    drawDiscBar(m.screen, discsOf(p, BLACK), p.emptyCount, discsOf(p, WHITE));
    std::array<uint8_t, 16> rows{};
    for (int k = 0; k < 6; ++k) {
        const Position& parked = (*stack)[size_t(3 * k)];
        std::copy(std::begin(parked.rows), std::end(parked.rows), rows.begin());
        drawSlotThumbnail(m.screen, k < 4, rows, k);
    }
    showAnalysisRange(m.screen, 12, 5, 60);

    // The strip of the game analysis screen on a screen of its own, with the game's bars.
    FakeMachine strip;
    if (showPicture(strip.screen, "K5Mask04", 0, 0, false, archive) == PcxStatus::Drawn) {
        showPicture(strip.screen, "K5Mask16", 168, 303, false, archive);
        showPicture(strip.screen, "K5Mask17", 320, 303, false, archive);
    } else {
        strip.clear(3);
    }
    StripDisplays small{};
    layoutStripDisplays(small, 1);
    for (int k = 0; k < 20; ++k) drawBoardGrid(strip.screen, small[size_t(k)]);
    highlightStripBoard(strip.screen, small, 20, index);
    refreshStrip(strip.screen, *stack, moves, 0, index, small, StripScreen::Analysis);
    drawDiscCountBars(strip.screen, *stack, index, 186, 303);
    drawMobilityBars(strip.screen, *stack, index, 338, 303);

    const int stripTop = 20, stripBottom = 380;
    std::vector<uint8_t> picture(m.snapshot());
    for (int y = stripTop; y <= stripBottom; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) picture.push_back(uint8_t(strip.at(x, y)));
    const int height = SCREEN_HEIGHT + stripBottom - stripTop + 1;

    std::vector<std::string> dirs = {std::string(KELPO_PICTURE_DIR) + "/screens"};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(std::string(d) + "/screens");
    for (const auto& dir : dirs) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(writeIndexedPng(dir + "/displays.png", picture.data(), SCREEN_WIDTH, height,
                                    standardPalette, 2));
    }
}

}  // namespace
}  // namespace kelpo
