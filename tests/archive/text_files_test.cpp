/*
 * Checks the reading of text lines and the writing of a board as a text diagram. The memory reader
 * is held against literal lines first and then serves as the reference for the file reader. In the
 * same way the diagram's text is compared with a literal layout, and the written file with that
 * text. The diagram tests all begin from the same start position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/text_diagram.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "screen/text_line.h"

namespace kelpo {
namespace {

// The end is tested before each read, so a text that closes with blank lines still gives one last
// empty line. The reader's return value must equal the length of the line it stored.
std::vector<std::string> allLines(const std::string& text) {
    TextSource in{std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())};
    std::vector<std::string> lines;
    TextLineBuffer line;
    while (!in.atEnd()) {
        const int n = readTextLine(in, line);
        EXPECT_EQ(n, int(std::string(line).size()));
        lines.push_back(line);
    }
    return lines;
}

TEST(TextLine, SplitsSkipsAndCleans) {
    const std::string longLine(200, 'a');
    // A line keeps 128 characters and the rest of it is dropped, so "next" is read as a line of
    // its own. A tab becomes a space and 0x01 disappears, while 0x7f and 0xe9 stay. The literal is
    // split after \x01 because the "c" would otherwise be read as part of the hex escape.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc\r\ndef", {"abc", "def"}},
        {"\r\n\n\nabc\n\n",
         {"abc", ""}},  // blank lines vanish; a trailing end gives one empty read
        {"a\tb\x01"
         "c\x7f\xe9",
         {"a bc\x7f\xe9"}},
        {"\tx", {" x"}},  // a leading tab is not skipped
        {longLine + "\r\nnext", {std::string(128, 'a'), "next"}},
        {"one\rtwo", {"one", "two"}},
    };
    for (const auto& c : cases) EXPECT_EQ(allLines(c.text), c.lines) << c.text;
}

TEST(TextLine, FileReaderAgreesWithMemoryReader) {
    const std::string text = "\r\nfirst line\t!\r\n" + std::string(300, 'z') + "\nlast";
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::rewind(f);
    std::vector<std::string> fromFile;
    TextLineBuffer line;
    // feof turns true only after a read has met the end, so the unterminated "last" is still
    // collected.
    while (!std::feof(f)) {
        readTextLine(f, line);
        fromFile.push_back(line);
    }
    std::fclose(f);
    EXPECT_EQ(fromFile, allLines(text));
}

Position standardStart() {
    Position p{};
    setStartRows(p);
    p.sideToMove = BLACK;
    recountPosition(p);
    return p;
}

TEST(TextDiagram, LayoutOfTheFile) {
    const Position p = standardStart();
    // A square is 8 * row + column, counted from 0: 37 is row 4, column 5. The moves are only
    // numbered and not played, so the disc on e5 keeps its colour in the expected rows.
    const int16_t moves[] = {37, 43};  // f5 d6
    const std::string text =
        formatTextDiagram("Open", "Rossi", "", p, moves, int(Symmetry::Identity));
    const std::string border = "*----+----+----+----+----+----+----+----*\r\n";
    const std::string divider = "|----+----+----+----+----+----+----+----|\r\n";
    const std::string dots = "|  . |  . |  . |  . |  . |  . |  . |  . |\r\n";
    // The empty third name still gets its line, with nothing but the full stop.
    std::string expected = "Open.\r\nRossi.\r\n.\r\n" + border;
    const std::string rows[8] = {dots,
                                 dots,
                                 dots,
                                 "|  . |  . |  . |  O |  X |  . |  . |  . |\r\n",
                                 "|  . |  . |  . |  X |  O |  1 |  . |  . |\r\n",
                                 "|  . |  . |  . |  2 |  . |  . |  . |  . |\r\n",
                                 dots,
                                 dots};
    for (int r = 0; r < 8; ++r) expected += rows[r] + (r < 7 ? divider : border);
    EXPECT_EQ(text, expected);
}

TEST(TextDiagram, CellsFollowTheView) {
    Position p = standardStart();
    setSquareContent(p, 0, BLACK);             // a1
    const int16_t moves[] = {37, -1, 99, 44};  // f5, two non-moves that are skipped, e6
    for (int view = int(Symmetry::Identity); view <= int(Symmetry::AntiTranspose); ++view) {
        // Numbering starts at 5 and a skipped entry still uses up its number: f5 gets 5, the two
        // non-moves take 6 and 7, and e6 gets 8.
        const auto cells = diagramCells(p, moves, 5, view);
        EXPECT_EQ(cells[applySymmetry(view, 0)].content, BLACK);
        EXPECT_TRUE(cells[applySymmetry(view, 37)].numbered);
        EXPECT_EQ(cells[applySymmetry(view, 37)].number, 5);
        EXPECT_EQ(cells[applySymmetry(view, 44)].number, 8);
        int numbered = 0;
        for (const auto& c : cells) numbered += c.numbered;
        EXPECT_EQ(numbered, 2);
    }
}

TEST(TextDiagram, WritesTheFileWhole) {
    const Position p = standardStart();
    const std::string path = testing::TempDir() + "diagram.txt";
    ASSERT_EQ(writeTextDiagram(path.c_str(), "t", "b", "w", p, {}, int(Symmetry::Identity)), 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is well above the file's 743 bytes: 17 board lines of 43 bytes and three heading
    // lines of 4.
    std::string back(4096, 0);
    back.resize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
    EXPECT_EQ(back, formatTextDiagram("t", "b", "w", p, {}, int(Symmetry::Identity)));
    EXPECT_EQ(
        writeTextDiagram("/nonexistent/dir/x.txt", "t", "b", "w", p, {}, int(Symmetry::Identity)),
        0);
}

}  // namespace
}  // namespace kelpo
