// The archive the build draws: every picture the program asks for is in it, decodes, fits the
// screen from its place and covers what its screen draws over it; the start-up picture carries
// the program's palette; the build is reproducible byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/pictures.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "screen/pcx.h"
#include "screen/screen.h"

namespace kelpo {
namespace {

struct Rect {
    int x1, y1, x2, y2;
};

struct Asked {
    std::string name;
    int x, y;                  // where the program shows it
    std::vector<Rect> covers;  // what the screen draws over it, which it must lie under
    Rect within;               // where it must stay (its screen's share)
};

constexpr Rect AREA{0, 0, 471, 391};  // what K5Mask01, 04 and 08 each repaint
constexpr Rect WHOLE{0, 0, 639, 479};

std::vector<Asked> askedFor() {
    std::vector<Asked> a = {
        // the board grid with its last lines, the row digits and column letters, the screen
        // and orientation buttons, the navigation column
        {"K5Mask01",
         0,
         0,
         {{96, 22, 448, 374},
          {84, 37, 90, 380},
          {115, 378, 433, 385},
          {0, 0, 74, 387},
          {453, 25, 467, 135}},
         AREA},
        // search time digits, level buttons, status, empties, disc bar, parking, range
        {"K5Mask02",
         472,
         186,
         {{526, 194, 618, 219},
          {481, 227, 635, 254},
          {482, 258, 634, 281},
          {487, 291, 629, 298},
          {482, 304, 633, 308},
          {481, 313, 635, 333},
          {482, 340, 634, 348}},
         {472, 186, 639, 391}},
        // text lines and their buttons, clocks and switch, counts, database figures, right buttons
        {"K5Mask03",
         0,
         392,
         {{4, 395, 402, 440},
          {71, 444, 335, 475},
          {40, 447, 58, 472},
          {349, 447, 367, 472},
          {417, 418, 466, 475},
          {481, 422, 635, 476}},
         {0, 392, 639, 479}},
        {"K5Mask06", 488, 424, {{495, 427, 543, 433}}, {482, 423, 555, 434}},
        {"K5Mask07", 488, 424, {{495, 427, 543, 433}}, {482, 423, 555, 434}},
        {"K5Mask10", 568, 424, {{591, 427, 599, 433}}, {560, 423, 634, 434}},
        {"K5Mask11", 568, 424, {{591, 427, 599, 433}}, {560, 423, 634, 434}},
        // the list with its rows' texts, the twenty boards and their labels, the navigation
        {"K5Mask04", 0, 0, {{8, 54, 164, 381}, {175, 55, 459, 299}, {298, 27, 461, 40}}, AREA},
        {"K5Mask16", 168, 303, {{186, 305, 307, 368}}, {168, 303, 319, 391}},
        {"K5Mask17", 320, 303, {{338, 305, 459, 368}}, {320, 303, 471, 391}},
        // the list and its buttons, the navigation column
        {"K5Mask08", 0, 0, {{6, 53, 465, 241}, {90, 27, 461, 40}, {453, 260, 467, 340}}, AREA},
        // the ten boards with their labels
        {"K5Mask15", 8, 255, {{175, 259, 443, 381}}, {8, 243, 452, 391}},
    };
    for (int t = 40; t <= 48; ++t)
        a.push_back(
            {"K5Mask" + std::to_string(t), 480, 439, {{482, 439, 555, 475}}, {480, 436, 556, 477}});
    for (int k = 20; k <= 28; ++k)
        a.push_back(
            {"K5Mask" + std::to_string(k), 8, 278, {{10, 280, 165, 378}}, {8, 255, 172, 391}});
    // the popup picture at a popup placed at (0, 0); its text starts below y 42 and its title
    // cap ends at x 54; it must stay on the face whatever the rounding of its column
    a.push_back({"K5Mask32", 250, 8, {}, {55, 8, 321, 41}});
    for (const char* page : {"K5MASK61", "K5MASK62", "K5MASK81", "K5MASK82"})
        a.push_back({page, 16, 24, {{16, 24, 623, 455}}, {16, 24, 623, 455}});
    return a;
}

std::vector<uint8_t> builtArchive() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(KELPO_PICTURE_ARCHIVE, bytes, size_t(16) << 20));
    return bytes;
}

bool inside(const Rect& r, const Rect& outer) {
    return r.x1 >= outer.x1 && r.y1 >= outer.y1 && r.x2 <= outer.x2 && r.y2 <= outer.y2;
}

TEST(PictureArchive, HoldsEveryPictureAskedForWhereItIsShown) {
    const std::vector<uint8_t> archive = builtArchive();
    const auto asked = askedFor();
    ASSERT_EQ(pictureDirectory(archive).size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        const Asked& a = asked[i];
        const std::string& name = a.name;
        SCOPED_TRACE(name);
        // names are found whatever their case
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(uint8_t(c)));
        const int64_t offset = findPicture(archive, lower);
        ASSERT_GE(offset, 0);
        PcxHeader h;
        ASSERT_TRUE(readPcxHeader(std::span(archive).subspan(size_t(offset)), h));
        EXPECT_EQ(h.xMin, 0);
        EXPECT_EQ(h.yMin, 0);
        HeadlessVideo video;
        ASSERT_EQ(drawPcxImage(video, archive, offset, a.x, a.y, false), PcxStatus::Drawn);

        // where it lands: the column rounded to a byte, as the decoder places it
        const int left = (a.x + 4) / 8 * 8;
        const Rect placed{left, a.y, left + h.xMax, a.y + h.yMax};
        EXPECT_TRUE(inside(placed, WHOLE));
        EXPECT_TRUE(inside(placed, a.within))
            << placed.x1 << "," << placed.y1 << " - " << placed.x2 << "," << placed.y2;
        for (const Rect& r : a.covers)
            EXPECT_TRUE(inside(r, placed)) << r.x1 << "," << r.y1 << " - " << r.x2 << "," << r.y2;
    }
}

TEST(PictureArchive, HelpPopupPictureStaysOnTheFaceWhereverThePopupIs) {
    const std::vector<uint8_t> archive = builtArchive();
    const int64_t offset = findPicture(archive, "K5Mask32");
    ASSERT_GE(offset, 0);
    PcxHeader h;
    ASSERT_TRUE(readPcxHeader(std::span(archive).subspan(size_t(offset)), h));
    for (int x = 0; x < 8; ++x) {
        const int left = (x + 250 + 4) / 8 * 8;
        EXPECT_GE(left, x + 55);
        EXPECT_LE(left + h.xMax, x + 325);  // the face ends 5 pixels inside the window
    }
    EXPECT_LE(8 + h.yMax, 41);  // the first text line's glyphs start at y + 43
}

TEST(PictureArchive, StartUpPictureCarriesTheStandardPalette) {
    const std::vector<uint8_t> archive = builtArchive();
    HeadlessVideo video;
    ASSERT_EQ(drawPcxImage(video, archive, findPicture(archive, "K5Mask01"), 0, 0, true),
              PcxStatus::Drawn);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(video.palette()[size_t(k)].r, standardPalette[size_t(k)].r >> 2);
        EXPECT_EQ(video.palette()[size_t(k)].g, standardPalette[size_t(k)].g >> 2);
        EXPECT_EQ(video.palette()[size_t(k)].b, standardPalette[size_t(k)].b >> 2);
    }
}

TEST(PictureArchive, IsReproducibleByteForByte) {
    const std::vector<uint8_t> again = pictures::buildArchive(pictures::drawAllPictures());
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(again, builtArchive());
}

// The three full pictures of the board area repaint the same rectangle, so switching screens
// leaves nothing of the other behind, and none reaches the panel or the band, which nothing
// repaints after start-up.
TEST(PictureArchive, ScreenPicturesRepaintTheBoardAreaOnly) {
    const std::vector<uint8_t> archive = builtArchive();
    for (const char* name : {"K5Mask01", "K5Mask04", "K5Mask08"}) {
        SCOPED_TRACE(name);
        HeadlessVideo video;
        std::memset(video.pixels(), 15, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
        ASSERT_EQ(drawPcxImage(video, archive, findPicture(archive, name), 0, 0, false),
                  PcxStatus::Drawn);
        int touchedOutside = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                touchedOutside += (x > AREA.x2 || y > AREA.y2) && video.at(x, y) != 15;
        EXPECT_EQ(touchedOutside, 0);
    }
}

// The database screen draws its two graphs straight over the plate and the result panel, from
// x 42 two pixels a move: the discs about rows 288/289 (up to 32 rows each way), the legal
// moves about rows 351/352 (up to 33 each way). Under them both pictures are one plain colour,
// the same in each, so no drawing of theirs shows through the bars.
TEST(PictureArchive, DatabaseGraphsStandOnOnePlainColour) {
    const std::vector<uint8_t> archive = builtArchive();
    constexpr Rect GRAPHS{42, 257, 163, 385};
    auto colours = [&](const std::vector<std::pair<std::string, int>>& shown) {
        HeadlessVideo video;
        int y = 255;
        for (const auto& [name, at] : shown) {
            y = at;
            EXPECT_EQ(drawPcxImage(video, archive, findPicture(archive, name), 8, y, false),
                      PcxStatus::Drawn)
                << name;
        }
        std::vector<int> seen(16, 0);
        for (int yy = GRAPHS.y1; yy <= GRAPHS.y2; ++yy)
            for (int x = GRAPHS.x1; x <= GRAPHS.x2; ++x) ++seen[size_t(video.at(x, yy))];
        return seen;
    };
    const std::vector<int> plate = colours({{"K5Mask15", 255}});
    const int area = (GRAPHS.x2 - GRAPHS.x1 + 1) * (GRAPHS.y2 - GRAPHS.y1 + 1);
    ASSERT_EQ(*std::max_element(plate.begin(), plate.end()), area);
    for (int k = 20; k <= 28; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(colours({{"K5Mask15", 255}, {"K5Mask" + std::to_string(k), 278}}), plate);
    }
}

// Every key cap drawn on the help pages keeps its label off the edges of its top face: the
// face's first and last columns hold the face colour only.
TEST(PictureArchive, HelpPageKeyCapLabelsStayOnTheirFaces) {
    const std::vector<uint8_t> archive = builtArchive();
    constexpr int FACE = 7;
    for (const char* page : {"K5MASK61", "K5MASK62", "K5MASK81", "K5MASK82"}) {
        SCOPED_TRACE(page);
        HeadlessVideo v;
        ASSERT_EQ(drawPcxImage(v, archive, findPicture(archive, page), 16, 24, false),
                  PcxStatus::Drawn);
        int caps = 0;
        // A face: a black outline row, under it black, face colour, black; 12 rows tall.
        for (int y = 24; y + 13 < 456; ++y)
            for (int a = 16; a < 623; ++a) {
                if (v.at(a, y) != 0 || v.at(a, y + 1) != 0 || v.at(a + 1, y + 1) != FACE ||
                    v.at(a + 1, y) != 0)
                    continue;
                int b = a + 1;
                while (b < 623 && v.at(b, y + 1) == FACE && v.at(b, y) == 0) ++b;
                if (v.at(b, y) != 0 || v.at(b, y + 1) != 0 || b - a < 12) continue;
                ++caps;
                for (int r = y + 1; r <= y + 12; ++r) {
                    EXPECT_EQ(v.at(a + 1, r), FACE) << "cap at " << a << "," << y;
                    EXPECT_EQ(v.at(b - 1, r), FACE) << "cap at " << a << "," << y;
                }
                a = b;
            }
        EXPECT_GE(caps, 8);
    }
}

}  // namespace
}  // namespace kelpo

namespace kelpo {
namespace {

// The main board's grid is the picture's alone: lines at 96 + 44k and 22 + 44k, and each square
// as the disc routine paints an empty one, so repainting a square leaves no seam.
TEST(PictureArchive, PlayScreenCarriesTheMainBoardGrid) {
    const std::vector<uint8_t> archive = builtArchive();
    HeadlessVideo v;
    ASSERT_EQ(drawPcxImage(v, archive, findPicture(archive, "K5Mask01"), 0, 0, false),
              PcxStatus::Drawn);
    int badLines = 0, badSquares = 0;
    for (int k = 0; k <= 8; ++k)
        for (int t = 22; t <= 374; ++t) {
            badLines += v.at(96 + 44 * k, t) != 0;
            badLines += v.at(t - 22 + 96, 22 + 44 * k) != 0;
        }
    for (int sq = 0; sq < 64; ++sq) {
        const int cx = 118 + 44 * (sq % 8), cy = 44 + 44 * (sq / 8);
        for (int y = cy - 19; y <= cy + 19; ++y)
            for (int x = cx - 20; x <= cx + 20; ++x) badSquares += v.at(x, y) != 2;
    }
    EXPECT_EQ(badLines, 0);
    EXPECT_EQ(badSquares, 0);
}

// Labels the program writes in black and highlights in white (board coordinates), or writes in
// either colour (the strips' labels) need a background that is neither.
TEST(PictureArchive, LabelsDrawnBlackOrWhiteStandOnAMiddleTone) {
    const std::vector<uint8_t> archive = builtArchive();
    struct Area {
        const char* picture;
        Rect r;
    };
    std::vector<Area> areas;
    for (int k = 0; k < 8; ++k) {
        areas.push_back({"K5Mask01", {84, 37 + 44 * k, 90, 44 + 44 * k}});
        areas.push_back({"K5Mask01", {115 + 44 * k, 378, 121 + 44 * k, 385}});
    }
    for (int k = 0; k < 20; ++k)
        areas.push_back(
            {"K5Mask04",
             {190 + 59 * (k % 5), 106 + 62 * (k / 5), 220 + 59 * (k % 5), 113 + 62 * (k / 5)}});
    areas.push_back({"K5Mask04", {8, 54, 164, 381}});
    for (int k = 0; k < 10; ++k)
        areas.push_back(
            {"K5Mask15",
             {188 + 55 * (k % 5), 311 + 63 * (k / 5), 218 + 55 * (k % 5), 318 + 63 * (k / 5)}});
    for (const Area& a : areas) {
        HeadlessVideo v;
        const bool k15 = std::string(a.picture) == "K5Mask15";
        ASSERT_EQ(drawPcxImage(v, archive, findPicture(archive, a.picture), k15 ? 8 : 0,
                               k15 ? 255 : 0, false),
                  PcxStatus::Drawn);
        for (int y = a.r.y1; y <= a.r.y2; ++y)
            for (int x = a.r.x1; x <= a.r.x2; ++x) {
                const int c = v.at(x, y);
                ASSERT_TRUE(c != 0 && c != 15) << a.picture << " at " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace kelpo
