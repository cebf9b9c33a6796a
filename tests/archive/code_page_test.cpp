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

}  // namespace
}  // namespace kelpo
