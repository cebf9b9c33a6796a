// The screens of docs/screens, composed from the built archive as the program draws them, and a
// sheet of every picture. They land in the test's build folder; with KELPO_DOCS_DIR set they
// are also written to its screens/ folder
// (KELPO_DOCS_DIR=$PWD/docs build/tests/pictures/test_pictures --gtest_filter='DocsScreens.*').
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/tables.h"
#include "pictures/screen_preview.h"
#include "platform/file_io.h"
#include "screen/font.h"
#include "screen/pcx.h"

namespace kelpo::test {
namespace {

std::vector<uint8_t> archive() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(KELPO_PICTURE_ARCHIVE, bytes, size_t(16) << 20));
    return bytes;
}

void save(HeadlessVideo& video, const std::string& name, int scale = 2) {
    std::vector<std::string> dirs = {KELPO_PREVIEW_DIR};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(std::string(d) + "/screens");
    for (const auto& dir : dirs)
        EXPECT_TRUE(writeScreenPng(video, dir + "/" + name, 0, 0, 639, 479, scale)) << dir;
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
    save(preview.video(), "startup.png");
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
    save(preview.video(), "game.png");
}

TEST_F(DocsScreens, RecordAndSetUp) {
    PreviewState st;
    st.mode = 2;
    st.page = 3;
    st.moves = std::string(GAME).substr(0, 2 * 12);
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "record.png");
    st.mode = 4;
    st.moves = "f5d6c3d3c4f4";
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "setup.png");
}

TEST_F(DocsScreens, Analysis) {
    PreviewState st;
    st.mode = 32;
    st.moves = GAME;
    st.withAnalysisRows = true;
    st.outputType = 48;
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "analysis.png");
}

TEST_F(DocsScreens, Database) {
    PreviewState st;
    st.mode = 8;
    st.page = 4;
    st.moves = GAME;
    st.currentIndex = 0;
    st.notes = "OPEN Torneo di Primavera";
    st.blackName = "Rossi Mario";
    st.whiteName = "Bianchi Luca";
    ASSERT_TRUE(preview.compose(st));
    save(preview.video(), "database.png");
}

// Every picture of the archive with its name, packed in rows on a dark background.
TEST_F(DocsScreens, SheetOfAllPictures) {
    HeadlessVideo& v = preview.video();
    const std::vector<PictureEntry> entries = pictureDirectory(bytes);
    ASSERT_FALSE(entries.empty());
    // two pages: the large pictures, then the small ones
    for (int sheet = 0; sheet < 2; ++sheet) {
        std::memset(v.pixels(), 8, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
        Screen s;
        s.video = &v;
        int x = 4, y = 12, rowHeight = 0;
        for (const PictureEntry& e : entries) {
            PcxHeader h;
            ASSERT_TRUE(readPcxHeader(std::span(bytes).subspan(size_t(e.offset)), h));
            const int w = h.xMax + 1, ht = h.yMax + 1;
            const bool large = w * ht > 40000;
            if (large != (sheet == 0)) continue;
            if (large && (e.name == "K5MASK62" || e.name == "K5MASK81" || e.name == "K5MASK82"))
                continue;  // the placeholders look alike
            if (x + w > 636) {
                x = 4;
                y += rowHeight + 12;
                rowHeight = 0;
            }
            if (y + ht > 479) break;
            drawText(s, e.name.c_str(), int16_t(x), int16_t(y - 2), 0, 14, -1);
            ASSERT_EQ(drawPcxImage(v, bytes, e.offset, x, y, true), PcxStatus::Drawn);
            // the decoder places columns in bytes; the next goes right of this one's last byte
            x = (x + 4) / 8 * 8 + (w + 7) / 8 * 8 + 8;
            rowHeight = std::max(rowHeight, ht);
        }
        save(v, sheet == 0 ? "pictures_large.png" : "pictures_small.png");
    }
}

}  // namespace
}  // namespace kelpo::test
