// Screens composed from the built archive as the program draws them, and a sheet of every
// picture. They land in the test's build folder; with KELPO_DOCS_DIR set the sheet is also
// written to its screens/ folder
// (KELPO_DOCS_DIR=$PWD/docs build/tests/pictures/test_pictures --gtest_filter='DocsScreens.*').
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "board/tables.h"
#include "pictures/screen_preview.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"
#include "screen/font.h"
#include "screen/key_cap.h"
#include "screen/pcx.h"
#include "screen/windows.h"

namespace kelpo::test {
namespace {

std::vector<uint8_t> archive() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(KELPO_PICTURE_ARCHIVE, bytes, size_t(16) << 20));
    return bytes;
}

// The screens of docs/screens come from the program itself (docs/screens/regenerate.sh); these
// composed ones stay in the build folder, to compare with them.
void save(HeadlessVideo& video, const std::string& name, int scale = 2) {
    EXPECT_TRUE(
        writeScreenPng(video, std::string(KELPO_PREVIEW_DIR) + "/" + name, 0, 0, 639, 479, scale));
}

// A game of the database's kind, long enough for the strips and the end of the analysis list.
constexpr const char* GAME =
    "e6f6c4c3g6b4b3e3f3g7b5g5f5g3h5a5d3h4g2d6e2b6g4h6e7d8d7f2e8f8f1g1h7h8a4f7c6c7h1h3c8b8b7c2"
    "c1b1d2f4d1a2c5a3a1b2a6a8g8a7e1h2";

class DocsScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables(KELPO_PREVIEW_DIR), 1); }
    std::vector<uint8_t> bytes = archive();
    ScreenPreview preview{bytes};
};

TEST_F(DocsScreens, StartUp) {
    PreviewState st;
    ASSERT_TRUE(preview.compose(st));
    // the grid is the picture's, under the discs the program draws
    EXPECT_EQ(preview.at(96, 100), 0);
    EXPECT_EQ(preview.at(100, 100), 2);
    save(preview.video(), "composed_startup.png");
}

TEST_F(DocsScreens, GameInProgress) {
    PreviewState st;
    st.moves = std::string(GAME).substr(0, 2 * 33);
    st.openingName = "Tiger";
    st.notes = "OPEN Torneo di Primavera";
    st.blackName = "Rossi Mario";
    st.whiteName = "Bianchi Luca";
    st.parked = 2;
    st.outputType = 44;
    st.page = 2;
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "composed_game.png");
}

TEST_F(DocsScreens, RecordAndSetUp) {
    PreviewState st;
    st.mode = 2;
    st.page = 3;
    st.moves = std::string(GAME).substr(0, 2 * 12);
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "composed_record.png");
    st.mode = 4;
    st.moves = "f5d6c3d3c4f4";
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "composed_setup.png");
}

// The help popup with its picture, as a right click on a menu row opens it.
TEST_F(DocsScreens, HelpPopup) {
    PreviewState st;
    ASSERT_TRUE(preview.compose(st));
    DevicePlatform machine{Devices{&preview.video()}};
    Screen s{machine};
    std::vector<BlockHandle> windows;
    for (int x : {133, 136}) {  // two columns of the byte rounding
        const int y = 60 + (x - 133) * 60;
        // the windows stay open until the screen is saved
        windows.push_back(
            openWindow(s, int16_t(x), int16_t(y), int16_t(x + 330), int16_t(y + 150), 11, 3, 3, 5));
        ASSERT_TRUE(windows.back());
        ASSERT_EQ(drawPcxImage(preview.video(), bytes, findPicture(bytes, "K5Mask32"), x + 250,
                               y + 8, false),
                  PcxStatus::Drawn);
        drawKeyCap(s, int16_t(x + 16), int16_t(y + 30), int16_t(x + 54), 0x0709, "F2", 1);
        drawText(s, "Inizia una nuova partita dalla posizione di", int16_t(x + 16), int16_t(y + 50),
                 0, 0, -1);
        drawText(s, "partenza; chiede conferma se una partita e'", int16_t(x + 16), int16_t(y + 62),
                 0, 0, -1);
    }
    save(preview.video(), "composed_help_popup.png");
}

// Every picture of the archive under its name, packed in rows on a dark background.
TEST_F(DocsScreens, SheetOfAllPictures) {
    const std::vector<PictureEntry> entries = pictureDirectory(bytes);
    ASSERT_FALSE(entries.empty());
    constexpr int WIDTH = 1448, GAP = 8, LABEL = 12;
    RgbImage sheet;
    sheet.width = WIDTH;
    std::vector<std::pair<RgbImage, std::pair<int, int>>> placed;
    int x = GAP, y = GAP, rowHeight = 0;
    for (const PictureEntry& e : entries) {
        SCOPED_TRACE(e.name);
        PcxHeader h;
        ASSERT_TRUE(readPcxHeader(std::span(bytes).subspan(size_t(e.offset)), h));
        const int w = h.xMax + 1, ht = h.yMax + 1;
        HeadlessVideo v;
        std::memset(v.pixels(), 8, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
        ASSERT_EQ(drawPcxImage(v, bytes, e.offset, 0, LABEL, true), PcxStatus::Drawn);
        DevicePlatform machine{Devices{&v}};
        Screen s{machine};
        drawText(s, e.name.c_str(), 0, LABEL - 3, 0, 14, -1);
        const RgbImage full = screenImage(v);
        RgbImage part;
        part.width = std::max(w, 64);
        part.height = ht + LABEL;
        for (int py = 0; py < part.height; ++py)
            for (int px = 0; px < part.width; ++px)
                for (int k = 0; k < 3; ++k)
                    part.rgb.push_back(
                        full.rgb[(size_t(py) * SCREEN_WIDTH + size_t(px)) * 3 + size_t(k)]);
        if (x + part.width > WIDTH - GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        placed.push_back({part, {x, y}});
        x += part.width + GAP;
        rowHeight = std::max(rowHeight, part.height);
    }
    sheet.height = y + rowHeight + GAP;
    const uint8_t dark = 0x5B;
    sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height) * 3, dark);
    for (const auto& [part, at] : placed)
        for (int py = 0; py < part.height; ++py)
            for (int px = 0; px < part.width; ++px)
                for (int k = 0; k < 3; ++k)
                    sheet.rgb[(size_t(at.second + py) * size_t(sheet.width) +
                               size_t(at.first + px)) *
                                  3 +
                              size_t(k)] =
                        part.rgb[(size_t(py) * size_t(part.width) + size_t(px)) * 3 + size_t(k)];
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(sheet, png));
    std::vector<std::string> dirs = {KELPO_PREVIEW_DIR};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(std::string(d) + "/screens");
    for (const auto& dir : dirs)
        EXPECT_TRUE(replaceFile(dir + "/pictures.png", std::span<const uint8_t>(png)).ok());
}

}  // namespace
}  // namespace kelpo::test
