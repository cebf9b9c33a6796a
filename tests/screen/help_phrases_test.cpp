#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fakes.h"
#include "screen/help.h"
#include "screen/input_devices.h"
#include "screen/phrases.h"
#include "screen/text_line.h"
#include "screen/text_pool.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

std::string writeFile(const std::string& name, const std::string& bytes) {
    const fs::path p = fs::temp_directory_path() / ("kelpo_help_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

TEST(Phrases, ATailMatchRewritesTheEarlierTextAndLongerReplacementsAreLeftOut) {
    char pool[] = "Nome del NERO\0NERO\0Sud\0";
    std::span<char> bytes(pool, sizeof pool - 1);
    const std::string file = "NERO\r\nBLACK\r\nSud\r\nSouth\r\nNome\r\nName\r\n";
    TextSource src{std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size())};
    // NERO -> BLACK is longer than what it would overwrite; Sud -> South too; Nome matches
    // no terminator.
    EXPECT_EQ(applyPhrasePairs(bytes, src, 2), 0);
    EXPECT_EQ(std::string(pool, sizeof pool - 1), std::string("Nome del NERO\0NERO\0Sud\0", 23));

    const std::string fitted = "NERO\r\nNOIR\r\n";
    TextSource src2{std::span(reinterpret_cast<const uint8_t*>(fitted.data()), fitted.size())};
    EXPECT_EQ(applyPhrasePairs(bytes, src2, 2), 1);
    // The first terminator preceded by the search text ends the longer, earlier text.
    EXPECT_STREQ(pool, "Nome del NOIR");
    EXPECT_STREQ(pool + 14, "NERO");
}

// Pool texts are formats: a pair that would make one take other values is left out, while a
// rewrite that keeps them goes through.
TEST(Phrases, RewritesNeverChangeWhatAFormatTakes) {
    char pool[] = "Mossa %d al %s\0%3d%%\0";
    std::span<char> bytes(pool, sizeof pool - 1);
    const std::string file =
        "al %s\r\nto %d\r\n"  // a number where a text stood
        "Mossa %d al %s\r\n%s%s%s%s%s%s\r\n"
        "%3d%%\r\n%3d%n\r\n"   // a conversion where a literal percent stood
        "al %s\r\nto %s\r\n";  // the same values: rewritten
    TextSource src{std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size())};
    EXPECT_EQ(applyPhrasePairs(bytes, src, 2), 1);
    EXPECT_STREQ(pool, "Mossa %d to %s");
    EXPECT_STREQ(pool + 15, "%3d%%");
}

TEST(Phrases, TheBuiltFileTranslatesThePoolAndBackByteForByte) {
    const std::string path = std::string(KELPO_DATA_DIR) + "/K5Frasi.dat";
    ASSERT_TRUE(fs::exists(path));
    const std::string italian(textPoolBytes().data(), TEXT_POOL_SIZE);
    int16_t language = 1;
    switchLanguage(language, path);
    EXPECT_EQ(language, 2);
    EXPECT_STREQ(poolText(Text::MenuNewGame),
                 "\x89\x89"
                 "F2   New Game\x89\x89\x89\x89\x89");
    EXPECT_STREQ(poolText(Text::Black), "BLACK");
    EXPECT_STREQ(poolText(Text::Yes), "Yes");
    EXPECT_STREQ(poolText(Text::MenuLanguage), "\x89\xBC\x89\xCF   I T A L I A N O");
    const std::string english(textPoolBytes().data(), TEXT_POOL_SIZE);
    EXPECT_NE(english, italian);
    for (int i = 0; i < TEXT_COUNT; ++i)
        EXPECT_EQ(std::strlen(poolText(Text(i))), poolRoom(Text(i)));
    switchLanguage(language, path);
    EXPECT_EQ(language, 1);
    EXPECT_EQ(std::string(textPoolBytes().data(), TEXT_POOL_SIZE), italian);
    // Without the file nothing changes, whatever the language says.
    switchLanguage(language, "no such file");
    EXPECT_EQ(std::string(textPoolBytes().data(), TEXT_POOL_SIZE), italian);
}

TEST(TextLine, AThreeByteLineWithCrLfAndTheNextLine) {
    const std::string file = "abc\r\nnext line\r\n";
    TextSource src{std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size())};
    TextLineBuffer line;
    EXPECT_EQ(readTextLine(src, line), 3);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(readTextLine(src, line), 9);
    EXPECT_STREQ(line, "next line");
}

TEST(Help, LinesShowTheirLanguageColumns) {
    const std::string sixty = std::string(50, 'i') + "0123456789";
    const std::string fifty(50, 'x');
    EXPECT_EQ(helpLinePart(sixty, 2), "0123456789");
    EXPECT_EQ(helpLinePart(fifty, 2), std::string(46, 'x'));
    EXPECT_EQ(helpLinePart(sixty, 1), std::string(46, 'i'));
    EXPECT_EQ(helpLinePart("short", 2), "short");
}

TEST(Help, HeaderLinesInARowShareTheirEntry) {
    const std::string it = "Nuova partita";
    const std::string line = it + std::string(50 - it.size(), ' ') + "New game";
    const std::string path =
        writeFile("shared.dat", "[2100] help\r\nF1\r\nAiuto\r\n[2110]\r\n[2120]\r\nF2\r\n" + line +
                                    "\r\nseconda\r\n[2130]\r\nF4\r\n[2200]\r\n");
    for (int code : {2110, 2120}) {
        const HelpEntry e = readHelpEntry(path, int16_t(code), 2, 8);
        ASSERT_TRUE(e.found) << code;
        EXPECT_EQ(e.title, "F2");
        ASSERT_EQ(e.body.size(), 2u);
        EXPECT_EQ(e.body[0], "New game");
        EXPECT_EQ(e.body[1], "seconda");
    }
    EXPECT_EQ(readHelpEntry(path, 2110, 1, 1).body, std::vector<std::string>{line.substr(0, 46)});
    EXPECT_TRUE(readHelpEntry(path, 2130, 1, 8).body.empty());  // title only
    EXPECT_FALSE(readHelpEntry(path, 2200, 1, 8).found);        // the file ends after the header
    EXPECT_FALSE(readHelpEntry(path, 2140, 1, 8).found);
    EXPECT_FALSE(readHelpEntry("no such file", 2110, 1, 8).found);
}

std::vector<uint8_t> shownWhileHeld;

TEST(Help, ThePopupNearTheCornerWaitsForTheRelease) {
    test::FakeMachine m;
    mouseReset(m.screen);
    m.clear(1);
    // Placed by the first read; the second still has the button down, so it waits.
    m.mouse.states = {{600, 470, 2}, {600, 470, 2}, {600, 470, 0}};
    m.platform.pump = [&machine = m] {
        if (shownWhileHeld.empty()) shownWhileHeld = machine.snapshot();
    };
    const std::string path = writeFile("popup.dat", "[2110]\r\nF2\r\nUna nuova partita.\r\n");
    showHelp(m.screen, Command::NewGame, 1, path);
    ASSERT_FALSE(shownWhileHeld.empty());
    auto at = [](int x, int y) { return shownWhileHeld[size_t(y) * 640 + size_t(x)]; };
    EXPECT_NE(at(264, 284), 1);
    EXPECT_NE(at(594, 434), 1);
    EXPECT_EQ(at(263, 300), 1);
    EXPECT_EQ(at(300, 283), 1);
    // The body text is drawn in colour 0 inside the window.
    int ink = 0;
    for (int y = 284 + 40; y < 284 + 60; ++y)
        for (int x = 280; x < 400; ++x) ink += at(x, y) == 0;
    EXPECT_GT(ink, 20);
    // Closed again once released: the screen is as it was.
    EXPECT_EQ(m.count(0, 0, 639, 479, 1), 640 * 480);
    EXPECT_TRUE(m.mouse.states.size() == 1u);
}

}  // namespace
}  // namespace kelpo
