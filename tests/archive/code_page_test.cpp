#include <gtest/gtest.h>

#include <string>

#include "archive/code_page.h"

namespace kelpo {
namespace {

TEST(CodePage, FontTextsPrintAsTheFontDrawsThem) {
    const struct {
        const char* font;
        const char* utf8;
    } cases[] = {
        {"57\xF8", "57°"},                 // the analysis rows' mark
        {"\xB2 \xB3", "☻ ☺"},              // the faces
        {"\x91\x92\x93\x94", "←→↑↓"},      // arrows, where code page 437 has letters
        {"Caf\x82 Ren\x8A", "Café Renè"},  // letters of names
        {"\xC4..\xCF \xB9", "F1..F12 Esc"},
        {"a\x89"
         "b\n",
         "a b\n"},  // the thin space; plain text and line ends as they are
    };
    for (const auto& c : cases) EXPECT_EQ(codePageToUtf8(c.font), c.utf8) << c.font;
    // Every byte stands for something printable: no byte is lost or shown as a '?'.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string_view u = fontGlyphUtf8(uint8_t(b));
        EXPECT_FALSE(u.empty()) << b;
        EXPECT_EQ(u.find('?'), std::string_view::npos) << b;
    }
}

TEST(CodePage, TextsFromOtherProgramsInTheFontsBytes) {
    const struct {
        const char* utf8;
        const char* font;
    } cases[] = {
        {"Caf\u00e9 Ren\u00e8 M\u00fcller", "Caf\x82 Ren\x8A M\x81ller"},
        {"\u00c3o \u00d8", "Ao O"},             // letters the font lacks lose their accent
        {"\u4e2d \u00a4 \U0001F600", "? ? ?"},  // characters with no stand-in
        {"Pr\xe9qualif", "Pr\x82qualif"},       // ISO-8859-1 rather than UTF-8
        {"\xc3", "A"},                          // a cut sequence
        {"\xe2\x86", "\x83?"},                  // read as ISO-8859-1: \xe2 is a letter
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToCodePage(c.utf8), c.font) << c.utf8;
    // Every byte the font draws as a character of its own comes back from it: the letters of
    // names above all. Blanks and key caps, drawn as ASCII, have no way back of their own.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string_view glyph = fontGlyphUtf8(uint8_t(b));
        bool first = static_cast<unsigned char>(glyph[0]) >= 0x80;
        for (int f = 0x80; f < b && first; ++f) first = fontGlyphUtf8(uint8_t(f)) != glyph;
        if (first) {
            EXPECT_EQ(utf8ToCodePage(glyph), std::string(1, char(b))) << b;
        }
    }
}

}  // namespace
}  // namespace kelpo
