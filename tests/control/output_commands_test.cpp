// The output commands run on the headless backend with the name dialog answered by script:
// the saved picture against the window it was taken from, text diagrams loaded back, the
// analysis listing on screen and in its file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/diagram_drawing.h"
#include "archive/dialog_run.h"
#include "archive/text_diagram.h"
#include "base/safe_file.h"
#include "board/symmetry.h"
#include "control/output_commands.h"
#include "control/position_file.h"
#include "game_fixture.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"
#include "screen/pcx.h"

namespace kelpo {
namespace {

using test::DialogRun;
using test::TempDir;

// The pictures land in the test's build folder, and with KELPO_DOCS_DIR set the saved diagram
// goes to docs/ as well (KELPO_DOCS_DIR=$PWD/docs build/tests/control/test_control
// --gtest_filter='Output*').
std::string picturesDir() {
    const char* d = std::getenv("KELPO_DOCS_DIR");
    return d ? std::string(d) : std::string(KELPO_PICTURE_DIR);
}

// A crop of the screen as a PNG.
void savePng(Video& video, const std::string& path, int x1, int y1, int x2, int y2) {
    const RgbImage whole = screenImage(video);
    RgbImage crop;
    crop.width = x2 - x1 + 1;
    crop.height = y2 - y1 + 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            for (int c = 0; c < 3; ++c)
                crop.rgb.push_back(whole.rgb[std::size_t(3 * (y * whole.width + x) + c)]);
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(crop, png));
    ASSERT_TRUE(replaceFile(path, png));
}

class OutputTest : public GameTest {
  protected:
    // Runs one output command with the script typing into its dialog.
    int run(DialogRun& r, bool picture, int view = 1) {
        setText(control.fileDirectory, dir.path.c_str());
        OutputContext out{r.s, *game, control, analysis, view, r.setup()};
        const int result = picture ? saveOutputPicture(out) : saveOutputText(out);
        refreshTables("/nonexistent");  // as the main loop does after the command
        return result;
    }
    // The rectangle of a screen image.
    static std::vector<uint8_t> crop(const std::vector<uint8_t>& screen, int x1, int y1, int x2,
                                     int y2) {
        std::vector<uint8_t> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(screen[std::size_t(y * SCREEN_WIDTH + x)]);
        return out;
    }
    void fillAnalysis(int rows) {
        analysis = {};
        analysis.count = int16_t(rows);
        analysis.mode = 3;
        analysis.length = 60;
        for (int r = 0; r < rows; ++r) {
            analysis.played[r] = int16_t((r % 2 ? 64 : 0) + r);
            analysis.playedValue[r] = int16_t(r % 3 - 1);
            analysis.better[r] = int16_t(r % 4 == 0 ? 63 - r : -1);
            analysis.bestValue[r] = int16_t(r);
            analysis.reply[r] = int16_t(r % 8 == 0 ? REPLY_PASS : 10);
        }
    }

    TempDir dir;
    GameAnalysisTable analysis;
};

TEST_F(OutputTest, ASavedPictureIsExactlyTheWindowsPixels) {
    play(std::string(FULL_GAME).substr(0, 60));
    control.outputType = 41;
    setText(control.notesText, "Campionato Italiano");
    setText(control.blackName, "Rossi");
    setText(control.whiteName, "Bianchi");
    DialogRun r("type partita.pcx\nshot output-pcx.png\nkey Enter\n", KELPO_PICTURE_DIR);
    r.snapshotAt = 2;  // the dialog open, the name typed
    ASSERT_EQ(run(r, true), 1);
    EXPECT_EQ(r.escapesAdded, 0);
    EXPECT_TRUE(r.backend->failedShots.empty());
    ASSERT_FALSE(r.snapshot.empty());
    EXPECT_EQ(std::string(control.fileDirectory.data()), dir.path);

    std::vector<uint8_t> file;
    ASSERT_TRUE(readWholeFile(dir.path + "partita.pcx", file, 1 << 20));
    PcxHeader header;
    ASSERT_TRUE(readPcxHeader(file, header));
    EXPECT_EQ(header.xMax, 279 - 24);
    EXPECT_EQ(header.yMax, 334 - 18);
    EXPECT_EQ(header.bytesPerLine, 32);
    HeadlessVideo decoded;
    ASSERT_EQ(drawPcxImage(decoded, file, 0, 24, 18, false), PcxStatus::Drawn);
    std::vector<uint8_t> back(decoded.pixels(), decoded.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT);
    EXPECT_EQ(crop(back, 24, 18, 279, 334), crop(r.snapshot, 24, 18, 279, 334));

    // The example of a saved picture.
    decoded.palette() = r.backend->video.palette();
    savePng(decoded, picturesDir() + "/saved-diagram.png", 24, 18, 279, 334);
}

// Each numbered disc has its mover's colour and its number the other colour; the coloured
// background is the odd types' only difference.
TEST_F(OutputTest, TheBoardPictureOfAWholeGame) {
    play("f5d6c3");
    for (int type : {40, 41}) {
        control.outputType = int16_t(type);
        DialogRun r("key Esc\n");
        r.snapshotAt = 0;
        EXPECT_EQ(run(r, true), 0);
        const auto& px = r.snapshot;
        auto at = [&](int x, int y) { return px[std::size_t(y * SCREEN_WIDTH + x)]; };
        // Cell origin of view cell c: (24 + 30 * col, 20 + 30 * row), disc centre +29, +43.
        auto centre = [](Square sq, int& cx, int& cy) {
            cx = 24 + 30 * (sq % 8) + 29;
            cy = 20 + 30 * (sq / 8) + 43;
        };
        int cx, cy;
        centre(parseSquare("f5"), cx, cy);
        EXPECT_EQ(at(cx - 8, cy), 0);                               // black disc
        EXPECT_GT(r.count(cx - 5, cy - 4, cx + 5, cy + 4, 15), 3);  // its number in white
        centre(parseSquare("d6"), cx, cy);
        EXPECT_EQ(at(cx - 8, cy), 15);                             // white disc
        EXPECT_GT(r.count(cx - 5, cy - 4, cx + 5, cy + 4, 0), 3);  // its number in black
        centre(parseSquare("a1"), cx, cy);
        EXPECT_EQ(at(cx, cy), type == 41 ? 10 : 15);
        // The disc counts are those of the current position: 3 and 3 after three moves.
    }
}

TEST_F(OutputTest, AWholeGameWrittenAsTextLoadsBackInAnyView) {
    play(std::string(FULL_GAME).substr(0, 80));
    const int played = game->currentIndex;
    const MoveList moves = game->moveList;
    control.outputType = 40;
    setText(control.notesText, "Torneo");
    setText(control.blackName, "Rossi");
    setText(control.whiteName, "");
    for (int view : {1, 2, 3, 4}) {
        DialogRun r("type g.txt\nshot output-ascii.png\nkey Enter\nkey Enter\n", KELPO_PICTURE_DIR);
        r.answer = 1;  // written over from the second view on
        ASSERT_EQ(run(r, false, view), 1) << view;
        EXPECT_EQ(r.questions.size(), view == 1 ? 0u : 1u);

        GameState loaded;
        GameControl c;
        ASSERT_EQ(loadPositionFile((dir.path + "g.txt").c_str(), loaded, c, clocks), 1);
        EXPECT_STREQ(c.notesText.data(), "Torneo.");
        EXPECT_STREQ(c.blackName.data(), "Rossi.");
        EXPECT_STREQ(c.whiteName.data(), ".");
        for (int k = 0; k < played; ++k)
            EXPECT_EQ(loaded.moveList[k], applySymmetry(view, moves[k])) << view << " " << k;
        EXPECT_EQ(loaded.moveList[played], -1);
    }
}

TEST_F(OutputTest, TheLastMoveTypesAtTheStartShowNoMove) {
    control.outputType = 44;
    DialogRun r("type s.txt\nkey Enter\n");
    ASSERT_EQ(run(r, false), 1);
    EXPECT_EQ(dir.read("s.txt"), formatTextDiagram("", "", "", game->stack[0], {}, 1));
    play("f5d6");
    DialogRun after("type s.txt\nkey Enter\nkey Enter\n");
    after.answer = 1;
    ASSERT_EQ(run(after, false), 1);
    // The position before the last move, with that move numbered.
    const int16_t last[] = {int16_t(parseSquare("d6"))};
    EXPECT_EQ(dir.read("s.txt"), formatTextDiagram("", "", "", game->stack[1], last, 1));
}

TEST_F(OutputTest, TheAnalysisListing) {
    GameAnalysisTable t;
    t.count = 3;
    t.mode = 3;
    t.length = 60;
    // Row 2 is move 58 by black on a1 with a better move and a reply, row 1 move 59 by white,
    // row 0 move 60 by black whose better move was answered by a pass.
    auto sq = [](const char* name) { return int16_t(parseSquare(name)); };
    t.played = {sq("h8"), int16_t(64 + sq("g7")), sq("a1")};
    t.playedValue = {2, -4, 0};
    t.better = {sq("b2"), -1, sq("c3")};
    t.bestValue = {6, -4, 12};
    t.reply = {REPLY_PASS, REPLY_NONE, sq("d4")};
    EXPECT_EQ(formatAnalysisFile(t),
              "58    ! A1  +0  ! C3   +12 !  D4\r\n"
              "59\xF8   ! G7  -4\r\n"
              "60    ! H8  +2  ! B2    +6 ! pass\r\n");
    // Before move 53 the win/loss/draw mode gives words.
    t.length = 30;
    const std::string words = "28    ! A1 pari  ! C3 vince !  D4\r\n";
    EXPECT_EQ(formatAnalysisFile(t).substr(0, words.size()), words);
    const auto lines = analysisListing(t, false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].move, "28  . A1");
    EXPECT_EQ(lines[0].better, "! C3");
    EXPECT_EQ(lines[0].reply, "!  D4");
    EXPECT_EQ(lines[1].move, "29\xF8 . G7");
    EXPECT_EQ(lines[1].better, "");
    EXPECT_EQ(lines[2].reply, "! pass");
    EXPECT_EQ(analysisListing(t, true)[1].move,
              "29\xF8\x89. G\x89"
              "7");
}

TEST_F(OutputTest, AnEmptyAnalysisWritesAnEmptyFile) {
    control.outputType = ANALYSIS_OUTPUT;
    dir.write("a.txt", "old listing");
    DialogRun r("type a.txt\nkey Enter\nkey Enter\n");
    r.answer = 1;
    ASSERT_EQ(run(r, false), 1);
    EXPECT_EQ(dir.read("a.txt"), "");
}

TEST_F(OutputTest, MoreThanTwentyTwoRowsMakeTheWindowsTaller) {
    control.outputType = ANALYSIS_OUTPUT;
    for (int rows : {22, 23}) {
        fillAnalysis(rows);
        for (bool picture : {true, false}) {
            // The taller windows are kept as pictures of the build.
            const std::string shot = std::string(picture ? "listing-pcx-" : "listing-ascii-") +
                                     std::to_string(rows) + ".png";
            DialogRun r("shot " + shot + "\nkey Esc\n", KELPO_PICTURE_DIR);
            r.snapshotAt = 0;
            EXPECT_EQ(run(r, picture), 0);
            const int bottom = picture ? (rows > 22 ? 430 : 340) : (rows > 22 ? 360 : 250);
            auto at = [&](int x, int y) { return r.snapshot[std::size_t(y * SCREEN_WIDTH + x)]; };
            EXPECT_EQ(at(100, bottom), 8) << rows << picture;      // the window's lower edge
            EXPECT_EQ(at(100, bottom + 3), 0) << rows << picture;  // its shadow
            EXPECT_EQ(at(100, bottom + 8), 6) << rows << picture;  // the screen below
            // The last row is drawn inside the window.
            const int lastY = picture ? 28 + 12 * (rows - 1) : 24 + 10 * (rows - 1);
            EXPECT_GT(r.count(40, lastY - 7, 80, lastY, picture ? 0 : 15), 5);
        }
    }
}

TEST_F(OutputTest, ACancelledDialogOrAMissingWindowWritesNothing) {
    control.outputType = 42;
    DialogRun cancel("type x.txt\nkey Esc\nkey Esc\n");
    EXPECT_EQ(run(cancel, false), 0);
    setBlockMemoryLimit(0);
    DialogRun noRoom("type y.pcx\nkey Enter\n");
    EXPECT_EQ(run(noRoom, true), 0);
    setBlockMemoryLimit(-1);
    EXPECT_TRUE(dir.names().empty());
    EXPECT_EQ(std::string(control.fileDirectory.data()), dir.path);
}

TEST_F(OutputTest, TheOutputTypeCycles) {
    DialogRun r("");
    control.outputType = 47;
    nextOutputType(r.s, control);
    EXPECT_EQ(control.outputType, 48);
    nextOutputType(r.s, control);
    EXPECT_EQ(control.outputType, 40);
}

}  // namespace
}  // namespace kelpo
