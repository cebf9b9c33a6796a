/*
 * Checks the PCX encoder, the decoder and the picture archive against screens held in memory. Most
 * tests paint a HeadlessVideo, encode part of it, sometimes change bytes of the result, and then
 * draw it on a second screen to compare pixels. Picture data starts at byte 128 and holds, for
 * each row, one line of bytes for each of the four colour planes, eight pixels to a byte. Tests
 * that go through files use a fixture with its own directory and a mouse that counts how often it
 * is hidden.
 */
#include "screen/pcx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "platform/screenshot.h"
#include "screen/input_devices.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

// The bytes wrap at 256 (entry 15 is 258, stored as 2), and 17 being odd keeps all 48 of them
// different, so a swapped or shifted entry shows.
PcxPalette testPalette() {
    PcxPalette p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(17 * i + 3);
    return p;
}

// A screen whose every pixel depends on its place, so misplaced bytes show.
void fillPattern(HeadlessVideo& v) {
    // The product term changes from one 16 by 8 block to the next, so the pattern is not a plain
    // slope. The mask keeps colours in 0..15: x 17, y 8 gives 119 + 24 + 1 = 144, which is colour
    // 0.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            v.pixels()[y * SCREEN_WIDTH + x] = uint8_t((x * 7 + y * 3 + (x >> 4) * (y >> 3)) & 15);
}

// Takes a copy, one byte per pixel, so later drawing on the screen does not change what a test
// compares with.
std::vector<uint8_t> screenCopy(HeadlessVideo& v) {
    return std::vector<uint8_t>(v.pixels(), v.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT);
}

// A hand-made image: header fields as given, then the raw data.
std::vector<uint8_t> image(int xMin, int yMin, int xMax, int yMax, int bytesPerLine,
                           const std::vector<uint8_t>& data) {
    PcxHeader h;
    h.xMin = int16_t(xMin);
    h.yMin = int16_t(yMin);
    h.xMax = int16_t(xMax);
    h.yMax = int16_t(yMax);
    h.bytesPerLine = uint16_t(bytesPerLine);
    const auto head = writePcxHeader(h);
    std::vector<uint8_t> out(head.size() + data.size());
    std::copy(head.begin(), head.end(), out.begin());
    // The data is appended as it is, without run-length coding, so a test can supply runs that the
    // encoder would not write.
    std::copy(data.begin(), data.end(), out.begin() + long(head.size()));
    return out;
}

// A directory that lives as long as the object. Its name comes from the running test, so it must
// be created while a test runs; outside one, current_test_info() is null. The same test with the
// same seed gets the same path, which is why the constructor clears leftovers before creating it.
class TempDir {
  public:
    TempDir() {
        path = fs::temp_directory_path() /
               ("kelpo_pcx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// A mouse whose pointer is shown, counting how often the routines hide it.
struct CountingMouse final : Mouse {
    bool present() override { return true; }
    MouseState state() override { return {}; }
    void setPointerVisible(bool visible) override {
        shown = visible;
        // Each call with false counts, even when the pointer is hidden already; calls with true
        // leave the count alone.
        hides += !visible;
    }
    bool shown = false;
    int hides = 0;
};

TEST(PcxHeader, FullScreenHeaderIsByteExactAndRoundTrips) {
    HeadlessVideo v;
    fillPattern(v);
    const auto bytes = encodePcx(v, 0, 0, 639, 479, testPalette());
    ASSERT_GE(bytes.size(), PCX_HEADER_SIZE);
    // Numbers are stored low byte first: 0x7F, 2 is 639 and 0xDF, 1 is 479, the last column and
    // row. The final two pairs are 640 and 480.
    const std::vector<uint8_t> expectFixed = {10,   5, 1,    1, 0,    0, 0,    0,
                                              0x7F, 2, 0xDF, 1, 0x80, 2, 0xE0, 1};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16), expectFixed);
    const PcxPalette palette = testPalette();
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), bytes.begin() + 16));
    // These bytes follow the 16 fixed ones and the 48 of the palette. The 4 is the number of
    // planes, and 80, 0 is the bytes per plane line: 640 pixels / 8.
    const std::vector<uint8_t> tail = {0, 4, 80, 0, 1, 0, 0x80, 2, 0xE0, 1};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64, bytes.begin() + 74), tail);
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 74, bytes.begin() + 128, [](uint8_t b) { return b == 0; }));

    PcxHeader h;
    ASSERT_TRUE(readPcxHeader(bytes, h));
    // Comparing the written bytes covers each stored field at once and needs no comparison of the
    // structs.
    EXPECT_EQ(writePcxHeader(h), writePcxHeader(pcxHeaderFor(0, 0, 639, 479, testPalette())));

    const auto before = screenCopy(v);
    HeadlessVideo back;
    // The first 0 is the byte position of the picture inside the buffer; the next two are the
    // target x and y.
    ASSERT_EQ(drawPcxImage(back, bytes, 0, 0, 0, false), PcxStatus::Drawn);
    EXPECT_EQ(screenCopy(back), before);
}

TEST(PcxHeader, BytesPerLineFollowsTheWidth) {
    // Span is the width minus 1. The bytes needed are rounded up to an even number: span 16 is 17
    // pixels, which need 3 bytes and get 4, while span 249 is 250 pixels, which need 32 and keep
    // 32.
    struct Case {
        int span, bytes;
    } cases[] = {{0, 2}, {15, 2}, {16, 4}, {249, 32}, {255, 32}, {639, 80}};
    for (const Case& c : cases) {
        EXPECT_EQ(pcxHeaderFor(0, 0, c.span, 0, {}).bytesPerLine, c.bytes) << c.span;
        // The header does not keep the rectangle's place on the screen: xMax is counted from 0, so
        // a start at 100 still gives the span itself.
        EXPECT_EQ(pcxHeaderFor(100, 7, 100 + c.span, 9, {}).xMax, c.span);
    }
}

TEST(PcxEncoder, RunsStopAt63AndNeverCrossPlaneLines) {
    HeadlessVideo v;
    // Colour 5 over 512 pixels: planes 0 and 2 are 64 bytes 0xFF, planes 1 and 3 64 bytes 0.
    for (int x = 0; x < 512; ++x) v.pixels()[x] = 5;
    for (int x = 0; x < 16; x += 2) v.pixels()[SCREEN_WIDTH + x] = 1;  // row 1: 0xAA 0xAA then 0
    const auto bytes = encodePcx(v, 0, 0, 511, 1, {});
    // A count byte is 0xC0 plus the run length, so 63 is the longest run and is written 0xFF. Of
    // 64 bytes one is left over. A left-over 0xFF needs its own count byte, 0xC1, because a bare
    // byte from 0xC0 up would read as a count; a left-over 0x00 stands alone.
    const std::vector<uint8_t> ones = {0xFF, 0xFF, 0xC1, 0xFF}, zeros = {0xFF, 0x00, 0x00};
    std::vector<uint8_t> expect;
    for (int plane = 0; plane < 4; ++plane)
        expect.insert(expect.end(), plane % 2 ? zeros.begin() : ones.begin(),
                      plane % 2 ? zeros.end() : ones.end());
    // Row 1, plane 0: a run of two 0xAA (below 0xC0, still a run) and 62 zero bytes.
    const std::vector<uint8_t> row1plane0 = {0xC2, 0xAA, 0xFE, 0x00};
    expect.insert(expect.end(), row1plane0.begin(), row1plane0.end());
    // Planes 1 to 3 hold 192 zero bytes in a row, yet each plane line is coded afresh as 63 + 1. A
    // run carried across lines would give fewer bytes here.
    for (int plane = 1; plane < 4; ++plane) expect.insert(expect.end(), zeros.begin(), zeros.end());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 128, bytes.end()), expect);

    // A lone byte below 0xC0 stands for itself.
    HeadlessVideo w;
    w.pixels()[1] = 1;  // plane 0 byte 0x40, then a zero byte
    const auto single = encodePcx(w, 0, 0, 15, 0, {});
    EXPECT_EQ(std::vector<uint8_t>(single.begin() + 128, single.begin() + 130),
              (std::vector<uint8_t>{0x40, 0x00}));
}

TEST(PcxEncoder, LineReachingPastTheRowGoesOnIntoTheNextRow) {
    HeadlessVideo v;
    for (int x = 0; x < 8; ++x) v.pixels()[SCREEN_WIDTH + x] = 15;  // row 1, byte column 0
    // 40 pixels from x 600: 6 bytes per line from column 75, the last one row 1's column 0.
    const auto bytes = encodePcx(v, 600, 0, 639, 0, {});
    // 40 pixels need 5 bytes, and rounding up to an even number adds the sixth, which lies past
    // column 79.
    EXPECT_EQ(pcxHeaderFor(600, 0, 639, 0, {}).bytesPerLine, 6);
    // Five zero bytes for columns 75 to 79 form one run, then the byte from row 1 starts a run of
    // one, with its value 0xFF checked below.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 128, bytes.begin() + 131),
              (std::vector<uint8_t>{0xC5, 0x00, 0xC1}));
    EXPECT_EQ(bytes[131], 0xFF);
    // On the last row the memory past the screen reads as 0.
    const auto last = encodePcx(v, 600, 479, 639, 479, {});
    EXPECT_EQ(std::vector<uint8_t>(last.begin() + 128, last.begin() + 130),
              (std::vector<uint8_t>{0xC6, 0x00}));
}

TEST(PcxEncoder, RefusesRectanglesOffTheScreenOrReversed) {
    HeadlessVideo v;
    // A refusal is an empty result. The cases are a reversed x range, a right edge one past the
    // last column, a negative top and a bottom one past the last row.
    EXPECT_TRUE(encodePcx(v, 10, 0, 5, 0, {}).empty());
    EXPECT_TRUE(encodePcx(v, 0, 0, 640, 0, {}).empty());
    EXPECT_TRUE(encodePcx(v, 0, -1, 10, 0, {}).empty());
    EXPECT_TRUE(encodePcx(v, 0, 0, 10, 480, {}).empty());
}

TEST(PcxDecoder, PlacesByRoundedByteColumnAndShiftsByYminOnly) {
    HeadlessVideo src;
    // Each 8-pixel cell gets its own colour: four byte columns by four rows use 0 to 15 once each,
    // so a cell drawn in the wrong place cannot match.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            src.pixels()[y * SCREEN_WIDTH + x] = uint8_t((x / 8 + y * 4) & 15);
    auto pic = encodePcx(src, 0, 0, 31, 3, {});
    // Xmin 16 and Ymin 5: the first stored byte still goes to the target column; rows move down.
    pic[4] = 16;
    // Only the low bytes of the header fields are changed. The new values stay below 256 and the
    // high bytes are already 0 for a picture this small.
    pic[6] = 5;
    pic[8] = 16 + 31;
    pic[10] = 5 + 3;
    HeadlessVideo v;
    // Target x 477 rounds to byte column (477 + 4) / 8 = 60, which is pixel 480. Target y 10 plus
    // the header's Ymin 5 gives row 15. Xmin 16 has no effect on the place.
    ASSERT_EQ(drawPcxImage(v, pic, 0, 477, 10, false), PcxStatus::Drawn);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(v.at(480 + x, 15 + y), src.at(x, y)) << x << "," << y;
    EXPECT_EQ(v.at(479, 15), 0);
    EXPECT_EQ(v.at(512, 15), 0);
    EXPECT_EQ(v.at(480, 14), 0);
}

TEST(PcxDecoder, CutsAtTheRightAndBottomEdges) {
    HeadlessVideo src;
    fillPattern(src);
    // 16 byte columns by 20 rows, so half of the picture lies beyond each edge when it is drawn
    // below.
    const auto pic = encodePcx(src, 0, 0, 127, 19, {});
    HeadlessVideo v;
    // From x 576 only 8 byte columns fit; from y 470 only 10 rows.
    ASSERT_EQ(drawPcxImage(v, pic, 0, 576, 470, false), PcxStatus::Drawn);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(v.at(576 + x, 470 + y), src.at(x, y));
    // Nothing wrapped into the left of the next rows.
    for (int y = 470; y < 480; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(v.at(x, y), 0);
}

TEST(PcxDecoder, LoadsThePaletteOnlyWhenAsked) {
    HeadlessVideo src;
    const auto pic = encodePcx(src, 0, 0, 15, 0, testPalette());
    HeadlessVideo v;
    const auto before = v.palette();
    drawPcxImage(v, pic, 0, 0, 0, false);
    EXPECT_EQ(v.palette()[3].r, before[3].r);
    drawPcxImage(v, pic, 0, 0, 0, true);
    // File palettes hold eight bits per colour and the screen six, so the two low bits are lost:
    // red of entry 3 is byte 9, 17 * 9 + 3 = 156, and becomes 39.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(v.palette()[k].r, testPalette()[3 * k] >> 2);
        EXPECT_EQ(v.palette()[k].g, testPalette()[3 * k + 1] >> 2);
        EXPECT_EQ(v.palette()[k].b, testPalette()[3 * k + 2] >> 2);
    }
}

// One row, 2 bytes per plane line; planes 0..3 of row 0 follow each fixture's own bytes.
TEST(PcxDecoder, MalformedLinesAreCutOrRefusedWithoutHarm) {
    // In the second case a run of three meets a line of two bytes: the third is dropped and not
    // carried into plane 1, whose own bytes follow. In the third, 0xC0 is a run of length 0 that
    // still uses up the 0x77 after it, so the line starts with 0x01.
    struct Case {
        const char* what;
        int bytesPerLine;
        std::vector<uint8_t> data;
        PcxStatus status;
        std::vector<uint8_t> plane0;  // the first two screen bytes of plane 0 when drawn
    } cases[] = {
        {"plain", 2, {0x81, 0x42, 0, 0, 0, 0, 0, 0}, PcxStatus::Drawn, {0x81, 0x42}},
        {"run past the line is dropped",
         2,
         {0xC3, 0x11, 0, 0, 0, 0, 0, 0},
         PcxStatus::Drawn,
         {0x11, 0x11}},
        {"zero count stores nothing",
         2,
         {0xC0, 0x77, 0x01, 0x02, 0, 0, 0, 0, 0, 0},
         PcxStatus::Drawn,
         {0x01, 0x02}},
        {"count byte with no value", 2, {0x01, 0xC2}, PcxStatus::Invalid, {}},
        {"truncated plane", 2, {0x01, 0x02, 0x03}, PcxStatus::Invalid, {}},
        {"no data at all", 2, {}, PcxStatus::Invalid, {}},
    };
    for (const Case& c : cases) {
        HeadlessVideo v;
        // Painting the screen first makes both outcomes visible: a refused picture must leave the
        // pattern, and a drawn one must replace it, zero bits included.
        fillPattern(v);
        const auto before = screenCopy(v);
        const auto pic = image(0, 0, 15, 0, c.bytesPerLine, c.data);
        EXPECT_EQ(drawPcxImage(v, pic, 0, 0, 0, true), c.status) << c.what;
        if (c.status == PcxStatus::Invalid) {
            EXPECT_EQ(screenCopy(v), before) << c.what;
            // Refused cases have an empty plane0, so the pixel loop below must not run for them.
            continue;
        }
        for (int i = 0; i < 16; ++i) {
            // The leftmost pixel is the highest bit, so 0x81 sets pixels 0 and 7. The other three
            // planes are zero, which makes the whole colour 0 or 1.
            const int bit = (c.plane0[i / 8] >> (7 - i % 8)) & 1;
            EXPECT_EQ(v.at(i, 0), bit) << c.what << " pixel " << i;
        }
    }
}

TEST(PcxDecoder, LinesLongerThanTheBufferAreCutAndStayInStep) {
    // 100 bytes per plane line, two rows: only the first 80 of each line reach the screen, and the
    // second row still starts at its own line.
    std::vector<uint8_t> data;
    for (int row = 0; row < 2; ++row)
        for (int plane = 0; plane < 4; ++plane) {
            // The two rows carry opposite halves in each byte, so a row that started 20 bytes too
            // early or took its neighbour's data would show.
            const uint8_t v = plane == 0 ? uint8_t(row ? 0xF0 : 0x0F) : 0;
            data.insert(data.end(), {0xFF, v, 0xE5, v});  // 63 + 37 bytes
        }
    const auto pic = image(0, 0, 799, 1, 100, data);
    HeadlessVideo v;
    ASSERT_EQ(drawPcxImage(v, pic, 0, 0, 0, false), PcxStatus::Drawn);
    EXPECT_EQ(v.at(0, 0), 0);
    // Row 0 repeats 0x0F: pixels 0 to 3 of each byte are clear and 4 to 7 set, up to pixel 639 in
    // byte 79. Row 1 repeats 0xF0, the other way round.
    EXPECT_EQ(v.at(4, 0), 1);
    EXPECT_EQ(v.at(639, 0), 1);
    EXPECT_EQ(v.at(0, 1), 1);
    EXPECT_EQ(v.at(639, 1), 0);
    // The 20 bytes cut from each line must not run on into the row below the picture.
    EXPECT_EQ(v.at(0, 2), 0);
}

TEST(PcxDecoder, EveryTruncationIsRefusedAndLeavesTheScreen) {
    HeadlessVideo src;
    fillPattern(src);
    const auto pic = encodePcx(src, 40, 30, 103, 37, testPalette());
    // Tries each length from an empty buffer to one byte short. That last one is refused with
    // nothing drawn and no palette loaded, so the decoder has to know that the data is complete
    // before it changes the screen.
    for (size_t len = 0; len < pic.size(); ++len) {
        HeadlessVideo v;
        const auto palette = v.palette();
        const std::vector<uint8_t> cut(pic.begin(), pic.begin() + long(len));
        ASSERT_EQ(drawPcxImage(v, cut, 0, 40, 30, true), PcxStatus::Invalid) << len;
        ASSERT_EQ(v.dirtyCount(), 0);
        ASSERT_EQ(v.palette()[5].r, palette[5].r);
    }
}

TEST(PcxDecoder, PicturesPartlyAboveOrLeftOfTheScreenAreClipped) {
    HeadlessVideo src;
    fillPattern(src);
    const auto pic = encodePcx(src, 0, 0, 31, 9, {});
    HeadlessVideo v;
    // Five of the ten rows lie above the screen, so screen row 0 shows picture row 5.
    ASSERT_EQ(drawPcxImage(v, pic, 0, -16, -5, false), PcxStatus::Drawn);
    // bx = (-16 + 4) / 8 = -1: the second byte of each line lands on column 0.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(v.at(x, y), src.at(x + 8, y + 5));
    // A picture wholly above the screen still counts as drawn: the status tells whether the data
    // was good, not whether a pixel was visible.
    ASSERT_EQ(drawPcxImage(v, pic, 0, 0, -100, false), PcxStatus::Drawn);
}

// Fixture for the routines that work on files and hide the mouse pointer. The members are built in
// order: machine takes the addresses of v and mouse, and screen is built on machine, so each must
// come after what it uses.
class PcxFiles : public ::testing::Test {
  protected:
    PcxFiles() {
        mouseReset(screen);
        showMouse(screen);
        // Starts the count after the set-up, so a test sees only the hides of the calls it makes.
        mouse.hides = 0;
    }
    // Checks both the device and the screen's own counter, so a routine that shows the pointer but
    // leaves the counter unbalanced fails.
    bool pointerShown() const { return mouse.shown && screen.pointerHidden == 0; }
    TempDir dir;
    HeadlessVideo v;
    CountingMouse mouse;
    DevicePlatform machine{Devices{&v, nullptr, &mouse}};
    Screen screen{machine};

    // Encodes a solid 16 by 4 picture on a screen of its own, leaving the test's screen untouched.
    std::vector<uint8_t> small(uint8_t colour) {
        HeadlessVideo s;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) s.pixels()[y * SCREEN_WIDTH + x] = colour;
        return encodePcx(s, 0, 0, 15, 3, testPalette());
    }
    std::string archive(const std::vector<NamedPicture>& pictures) {
        std::vector<uint8_t> bytes;
        // EXPECT is used here because ASSERT returns without a value and so does not compile in a
        // function that returns a string.
        EXPECT_TRUE(buildPictureArchive(pictures, bytes));
        const std::string path = dir.file("K5PCX.Dat");
        EXPECT_TRUE(replaceFile(path, bytes).ok());
        return path;
    }
};

TEST_F(PcxFiles, ShowPictureFindsNamesInAnyCase) {
    const std::string path = archive({{"K5Mask01", small(3)}, {"K5Mask02", small(9)}});
    // Target x 477 rounds to pixel 480, so the 16 by 4 picture covers 480 to 495 and rows 100 to
    // 103.
    EXPECT_EQ(showPicture(screen, "k5mask02", 477, 100, false, path), PcxStatus::Drawn);
    EXPECT_EQ(v.at(480, 100), 9);
    EXPECT_EQ(v.at(495, 103), 9);
    EXPECT_EQ(v.at(479, 100), 0);
    EXPECT_EQ(showPicture(screen, "K5MASK01", 0, 0, false, path), PcxStatus::Drawn);
    EXPECT_EQ(v.at(0, 0), 3);
    // One hide for each of the two calls.
    EXPECT_EQ(mouse.hides, 2);
    EXPECT_TRUE(pointerShown());
}

TEST_F(PcxFiles, MissingArchiveNameOrFileLeavesTheScreen) {
    const std::string path = archive({{"K5Mask01", small(3)}});
    fillPattern(v);
    const auto before = screenCopy(v);
    EXPECT_EQ(showPicture(screen, "K5Mask99", 0, 0, true, path), PcxStatus::Missing);
    EXPECT_EQ(showPicture(screen, "K5Mask01", 0, 0, true, dir.file("none.Dat")),
              PcxStatus::Missing);
    EXPECT_EQ(showPicture(screen, "", 0, 0, true, path), PcxStatus::Missing);
    EXPECT_EQ(showPcxFile(screen, dir.file("none.pcx"), 0, 0, true), PcxStatus::Missing);
    EXPECT_EQ(screenCopy(v), before);
    // Each of the four failed calls hides the pointer once too, so the failure paths must also
    // show it again.
    EXPECT_EQ(mouse.hides, 4);
    EXPECT_TRUE(pointerShown());
}

TEST(PictureArchive, OffsetsOutsideTheFileAreRefused) {
    HeadlessVideo s;
    const auto pic = encodePcx(s, 0, 0, 15, 0, {});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(buildPictureArchive(std::vector<NamedPicture>{{"A", pic}, {"B", pic}}, bytes));
    // A directory entry is 14 bytes, ten for the name and four for the offset. Two pictures take
    // three such slots, so the first picture starts at 42 and the second follows it directly.
    EXPECT_EQ(findPicture(bytes, "a"), 3 * 14);
    EXPECT_EQ(findPicture(bytes, "b"), 3 * 14 + int64_t(pic.size()));
    // The offsets point at the end of the file, at a place with 127 bytes left, one short of a
    // header, and far outside. Adding 128 to 0xFFFFFFF0 in 32 bits would wrap to 112 and seem to
    // fit; 0x7FFFFFFF is the largest signed value, so the same sum would overflow there.
    struct Case {
        uint32_t offset;
    } cases[] = {
        {uint32_t(bytes.size())}, {uint32_t(bytes.size() - 127)}, {0xFFFFFFF0u}, {0x7FFFFFFFu}};
    for (const Case& c : cases) {
        auto bad = bytes;
        // Overwrites the first entry's offset, bytes 10 to 13 after the name, low byte first.
        for (int k = 0; k < 4; ++k) bad[10 + k] = uint8_t(c.offset >> (8 * k));
        HeadlessVideo v;
        EXPECT_EQ(drawPcxImage(v, bad, findPicture(bad, "A"), 0, 0, true), PcxStatus::Invalid)
            << c.offset;
        EXPECT_EQ(v.dirtyCount(), 0);
    }
    // A directory cut short of its entry finds nothing.
    EXPECT_EQ(findPicture(std::span<const uint8_t>(bytes).first(27), "B"), -1);
}

TEST(PictureArchive, OnlyTheFirstHundredEntriesAreSearched) {
    std::vector<uint8_t> bytes(101 * 14, 0);
    for (int e = 0; e < 101; ++e) {
        std::string name = "P";
        name += std::to_string(e);
        std::copy(name.begin(), name.end(), bytes.begin() + e * 14);
        // Stores the entry's own index as its offset, so the result of findPicture tells which
        // entry matched.
        bytes[e * 14 + 10] = uint8_t(e);
    }
    // P99 is the hundredth entry and the last one searched; P100 is stored right after it and must
    // not be found.
    EXPECT_EQ(findPicture(bytes, "p99"), 99);
    EXPECT_EQ(findPicture(bytes, "P100"), -1);
    // A name filling all ten bytes has no NUL and is still a name.
    std::copy_n("ABCDEFGHIJ", 10, bytes.begin());
    EXPECT_EQ(findPicture(bytes, "abcdefghij"), 0);
    // Eleven characters must not match on their first ten.
    EXPECT_EQ(findPicture(bytes, "ABCDEFGHIJK"), -1);
}

TEST(PictureArchive, BuilderRefusesBadNames) {
    const std::vector<uint8_t> pic(128, 0);
    std::vector<uint8_t> out;
    std::string why;
    EXPECT_FALSE(buildPictureArchive(std::vector<NamedPicture>{{"", pic}}, out, &why));
    // Ten characters are refused here, although the search accepts a stored name that fills all
    // ten bytes.
    EXPECT_FALSE(buildPictureArchive(std::vector<NamedPicture>{{"K5Mask0001", pic}}, out, &why));
    EXPECT_FALSE(buildPictureArchive(
        std::vector<NamedPicture>{{"K5Mask01", pic}, {"k5mask01", pic}}, out, &why));
    // Two bytes cannot hold a picture header.
    EXPECT_FALSE(buildPictureArchive(std::vector<NamedPicture>{{"K5Mask01", {1, 2}}}, out, &why));
    EXPECT_NE(why, "");
    std::vector<NamedPicture> many;
    for (int i = 0; i < 100; ++i) {
        std::string name = "P";
        name += std::to_string(i);
        many.push_back({name, pic});
    }
    // 100 pictures are too many and 99 are accepted. With the extra directory slot, 99 pictures
    // fill the hundred entries that the search looks at.
    EXPECT_FALSE(buildPictureArchive(many, out, &why));
    many.pop_back();
    EXPECT_TRUE(buildPictureArchive(many, out, &why));
}

TEST_F(PcxFiles, SaveAndShowRestoreTheScreenThroughAFile) {
    fillPattern(v);
    const auto before = screenCopy(v);
    const std::string path = dir.file("K5$$$$$$.SWP");
    // The sides fall on byte borders: 16 starts byte column 2 and 623 ends column 77. That is 76
    // bytes, already even, so the file holds exactly the pixels cleared below and nothing beside
    // them.
    ASSERT_TRUE(savePcx(screen, path, 16, 24, 623, 455, testPalette()));
    for (int y = 24; y <= 455; ++y)
        for (int x = 16; x <= 623; ++x) v.pixels()[y * SCREEN_WIDTH + x] = 0;
    const auto paletteBefore = v.palette();
    ASSERT_EQ(showPcxFile(screen, path, 16, 24, false), PcxStatus::Drawn);
    EXPECT_EQ(screenCopy(v), before);
    EXPECT_EQ(v.palette(), paletteBefore);
    EXPECT_TRUE(pointerShown());
    // Saving again replaces the file and leaves no temporary beside it.
    ASSERT_TRUE(savePcx(screen, path, 0, 0, 15, 0, testPalette()));
    std::vector<uint8_t> again;
    ASSERT_TRUE(readWholeFile(path, again, 1 << 20));
    EXPECT_EQ(again, encodePcx(v, 0, 0, 15, 0, testPalette()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    // A directory that does not exist is not created; the save reports failure.
    EXPECT_FALSE(savePcx(screen, dir.file("no/such/dir.pcx"), 0, 0, 15, 0, testPalette()));
}

TEST(PcxScreenshot, HeadlessPcxShotIsTheFullScreenSaveWithTheCurrentPalette) {
    HeadlessVideo v;
    fillPattern(v);
    PcxPalette current{};
    for (int k = 0; k < 16; ++k) {
        // The reverse of the shift made on loading: six-bit values go back to the high bits, so 43
        // becomes 172 and the two low bits are 0.
        current[3 * k] = uint8_t(v.palette()[k].r << 2);
        current[3 * k + 1] = uint8_t(v.palette()[k].g << 2);
        current[3 * k + 2] = uint8_t(v.palette()[k].b << 2);
    }
    EXPECT_EQ(encodeScreenPcx(v), encodePcx(v, 0, 0, 639, 479, current));
}

}  // namespace
}  // namespace kelpo
