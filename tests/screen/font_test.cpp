/*
 * Checks the font table itself and then how drawText places, clips and colours its glyphs on an
 * in-memory screen. A glyph's byte 0 is its advance width and the bytes after it are its pixel
 * rows. The table tests read these bytes directly; the drawing tests use setBits to predict how
 * many pixels a text must leave and compare that with counts on the screen. In those tests the y
 * passed is the bottom one of 8 rows, and the last argument is the field's width times 16 plus its
 * colour, or -1 for no field.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>

#include "fakes.h"
#include "screen/font.h"

namespace kelpo {
namespace {

using test::FakeMachine;

// The advance widths the screen layouts of the program are measured with.
constexpr int ADVANCE[16][16] = {
    {7, 5, 5, 8, 8, 8, 8, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {5, 6, 7, 7, 7, 7, 8, 5, 6, 6, 8, 6, 6, 6, 5, 7},
    {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 5, 6, 7, 7, 7, 7},
    {8, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8},
    {7, 7, 7, 7, 7, 7, 7, 8, 8, 7, 7, 6, 7, 6, 8, 7},
    {6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6, 8, 7, 7},
    {7, 7, 7, 7, 7, 7, 7, 8, 8, 7, 7, 7, 6, 7, 8, 8},
    {8, 7, 7, 8, 7, 7, 7, 7, 8, 1, 7, 8, 8, 6, 8, 2},
    {9, 9, 9, 8, 8, 7, 7, 7, 7, 8, 7, 8, 8, 7, 9, 9},
    {7, 6, 7, 7, 7, 7, 7, 6, 1, 1, 1, 9, 9, 5, 9, 9},
    {9, 9, 9, 9, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
    {9, 8, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
    {9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 8, 8, 8, 8, 8, 8},
    {8, 7, 7, 8, 7, 8, 8, 8, 7, 8, 8, 7, 9, 9, 7, 7},
    {7, 7, 7, 7, 9, 9, 7, 8, 6, 7, 7, 8, 7, 7, 8, 8},
};

// Codes whose glyphs must have no ink. Below 0x20 only 3 to 6 are drawn; the other ranges are gaps
// in the set. A glyph added at one of these codes has to be taken out here too.
bool isBlank(int c) {
    return c == 0 || (c < 0x20 && (c < 3 || c > 6)) || c == 0x20 || c == THIN_SPACE ||
           (c >= 0xA8 && c <= 0xAA) || c == 0xC2 || (c >= 0xD9 && c <= 0xDB) || c == 0xFF;
}

// Starts at row 1 because byte 0 holds the width, whose bits would otherwise be counted as ink.
int setBits(int c) {
    int n = 0;
    for (int r = 1; r < GLYPH_BYTES; ++r) n += std::popcount(unsigned(fontGlyphs[c][r]));
    return n;
}

TEST(Font, WidthsAndBlankGroups) {
    for (int c = 0; c < 256; ++c) {
        // The high half of the code picks the table row and the low half the column: 'H' is 0x48,
        // so row 4, column 8, width 7.
        EXPECT_EQ(fontGlyphs[c][0], ADVANCE[c >> 4][c & 15]) << "glyph " << std::hex << c;
        if (isBlank(c))
            EXPECT_EQ(setBits(c), 0) << "glyph " << std::hex << c << " should be blank";
        else
            EXPECT_GT(setBits(c), 0) << "glyph " << std::hex << c << " is not drawn";
    }
}

// Neighbouring glyphs never touch: ink leaves the last column of the advance free, except in
// the dot patterns that tile into the pictures of the serial-link and sound buttons.
TEST(Font, InkLeavesAGapBeforeTheNextGlyph) {
    for (int c = 0; c < 256; ++c) {
        // A bitmap is 8 pixels wide, so an advance of 9 leaves its last column free by itself and
        // needs no check.
        if (c == 0x8E || c == 0x8F || fontGlyphs[c][0] > 8) continue;
        uint8_t ink = 0;
        for (int r = 1; r < GLYPH_BYTES; ++r) ink |= fontGlyphs[c][r];
        // The leftmost pixel is the highest bit. For a width of 7 the shift by 6 gives 0x03, so
        // columns 6 and 7 must be empty; for a width of 1 the mask is 0xFF and no ink is allowed
        // at all.
        const uint8_t lastColumnAndBeyond = uint8_t(0xFF >> (fontGlyphs[c][0] - 1));
        EXPECT_EQ(ink & lastColumnAndBeyond, 0) << "glyph " << std::hex << c;
    }
}

TEST(Font, CapitalsAndDigitsStandOnRowSixAndOnlyDescendersReachRowSeven) {
    for (int c = 0; c < 256; ++c) {
        const bool capital = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (capital) {
            // Rows count from 0 but start at byte 1, so byte 7 is row six and byte 8 is row seven.
            EXPECT_NE(fontGlyphs[c][7], 0) << char(c);
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool descends = c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y';
        if (letter) {
            // Tested both ways: the five descenders must have ink in row seven, and the other
            // letters, capitals included, must have none.
            EXPECT_EQ(fontGlyphs[c][8] != 0, descends) << char(c);
        }
    }
}

// Pixels of colour 1 in the columns of the screen, as a first and last column.
std::pair<int, int> inkColumns(FakeMachine& m) {
    // Both stay -1 when there is no ink, so a text that was not drawn cannot match an expected
    // pair of columns.
    int first = -1, last = -1;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (m.count(x, 0, x, SCREEN_HEIGHT - 1, 1)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST(DrawText, EmptyTextWithFieldFillsOnlyTheField) {
    FakeMachine m;
    drawText(m.screen, "", 100, 50, 0, 1, int16_t(30 * 16 + 4));
    EXPECT_EQ(m.count(100, 43, 129, 50, 4), 30 * 8);
    // The same count over the whole screen shows that no pixel of the field fell outside its 30 by
    // 8 rectangle.
    EXPECT_EQ(m.count(0, 0, 639, 479, 4), 30 * 8);
}

TEST(DrawText, TheFieldWidthPlusOneStillFits) {
    // 30 capitals of 7 and a 5 and a 6: 221 pixels in a field of 220.
    const std::string fits = std::string(30, 'H') + ".!";
    const std::string tooLong = std::string(30, 'H') + "!!";  // 222
    // The extra pixel is harmless because a glyph's last column is empty: the 221st column would
    // be x = 230, while the ink ends by 229.
    const int16_t field = 220 * 16 + 7;
    FakeMachine a, b;
    drawText(a.screen, fits.c_str(), 10, 100, 0, 1, field);
    drawText(b.screen, tooLong.c_str(), 10, 100, 0, 1, field);
    const int hInk = setBits('H') * 30;
    EXPECT_EQ(a.count(0, 0, 639, 479, 1), hInk + setBits('.') + setBits('!'));
    // The first '!' ends at 216 and is drawn; the second would end at 222, past the 221 allowed,
    // and is left out whole.
    EXPECT_EQ(b.count(0, 0, 639, 479, 1), hInk + setBits('!'));
    // Field colour and ink together fill all 1760 pixels, so no other colour is left inside the
    // field.
    EXPECT_EQ(a.count(10, 93, 229, 100, 7) + a.count(10, 93, 229, 100, 1), 220 * 8);
}

// An H has 6 inked columns in its 7 wide cell, so the last column expected is one short of the
// cell's end.
TEST(DrawText, Alignment) {
    struct Case {
        const char* text;
        int x, align, first, last;
    };
    const Case cases[] = {
        {"H", 100, 0, 100, 105},  // from x
        {"H", 100, 1, 97, 102},   // 7 wide: starts at x - 3
        {"HH", 100, 1, 93, 105},  // 14 wide: starts at x - 7
        {"H", 100, 2, 94, 99},    // the cell ends on x
        {"HH", 100, 7, 87, 99},   // any other value is right
    };
    for (const Case& c : cases) {
        FakeMachine m;
        drawText(m.screen, c.text, int16_t(c.x), 50, int16_t(c.align), 1, -1);
        EXPECT_EQ(inkColumns(m), std::make_pair(c.first, c.last)) << c.text << " align " << c.align;
    }
}

TEST(DrawText, FieldPlacement) {
    struct Case {
        int align, left, right;
    };
    // With an empty text the field is placed by its own width of 40: from x, from x - 20, or
    // ending on x, which starts it at 161.
    for (const Case& c : {Case{0, 200, 239}, Case{1, 180, 219}, Case{2, 161, 200}}) {
        FakeMachine m;
        m.clear(9);
        drawText(m.screen, "", 200, 60, int16_t(c.align), 1, int16_t(40 * 16 + 3));
        EXPECT_EQ(m.at(c.left, 60), 3) << c.align;
        EXPECT_EQ(m.at(c.right, 53), 3) << c.align;
        EXPECT_EQ(m.at(c.left - 1, 60), 9) << c.align;
        EXPECT_EQ(m.at(c.right + 1, 60), 9) << c.align;
        EXPECT_EQ(m.at(c.left, 52), 9) << c.align;
    }
}

TEST(DrawText, AFirstGlyphThatDoesNotFitDrawsNothingButTheField) {
    FakeMachine m;
    // W is 8 wide, more than the 5 of the field plus the one extra pixel.
    drawText(m.screen, "W", 10, 20, 0, 1, int16_t(5 * 16 + 2));
    EXPECT_EQ(m.count(0, 0, 639, 479, 1), 0);
    EXPECT_EQ(m.count(10, 13, 14, 20, 2), 40);
}

TEST(DrawText, GlyphsKeepTheirBitsBeyondTheAdvanceAndOnlySetBitsChange) {
    FakeMachine m;
    m.clear(6);
    // The Enter arrow's bitmap is 8 wide; with a THIN_SPACE after it nothing is cut.
    const char text[] = {char(0x90), char(THIN_SPACE), 0};
    drawText(m.screen, text, 300, 40, 0, 1, -1);
    EXPECT_EQ(m.count(300, 33, 307, 40, 1), setBits(0x90));
    // No field is given, so the unset bits of the 8 by 8 cell must leave the background of 6
    // showing.
    EXPECT_EQ(m.count(300, 33, 307, 40, 6), 64 - setBits(0x90));
}

TEST(DrawText, AtMost129BytesAreTaken) {
    std::string text(150, char(THIN_SPACE));
    text[128] = 'H';  // the 129th byte is drawn, the 130th is not
    text[129] = 'H';
    FakeMachine m;
    drawText(m.screen, text.c_str(), 0, 20, 0, 1, -1);
    // If a 130th byte were read, the second H would add its pixels to this count.
    EXPECT_EQ(m.count(0, 0, 639, 479, 1), setBits('H'));
}

}  // namespace
}  // namespace kelpo
