#include "control/position_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/code_page.h"
#include "base/file_read.h"
#include "base/fixed_text.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "screen/text_line.h"

namespace kelpo {
namespace {

template <std::size_t N>
void setLine(std::array<char, N>& field, const TextLineBuffer& line) {
    std::size_t i = 0;
    for (; line[i] && i + 1 < N; ++i) field[i] = line[i];
    for (; i < N; ++i) field[i] = 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void readGame(TextSource& in, GameState& game, GameControl& control) {
    newGame(game);
    TextLineBuffer line;
    readTextLine(in, line);
    setLine(control.notesText, line);
    readTextLine(in, line);
    setLine(control.blackName, line);
    readTextLine(in, line);
    setLine(control.whiteName, line);

    Position& start = game.stack[0];
    for (int row = 0; row < 8 && !in.atEnd();) {
        readTextLine(in, line);
        int cells = 0;
        for (int i = 0; line[i] && cells < 8; ++i) {
            const Square s = 8 * row + cells;
            const char c = line[i];
            if (c == 'X' || c == 'x') {
                setSquareContent(start, s, BLACK);
            } else if (c == 'O' || c == 'o') {
                setSquareContent(start, s, WHITE);
            } else if (c == '.') {
                setSquareContent(start, s, EMPTY);
            } else if (isDigit(c)) {
                int number = c - '0';
                if (isDigit(line[i + 1])) number = 10 * number + (line[++i] - '0');
                if (number >= 1 && number <= 60) game.moveList[number - 1] = int16_t(s);
            } else {
                continue;  // '/' and anything else take no cell
            }
            ++cells;
        }
        // A line of fewer than seven cells is not a row: the next line describes it again.
        if (cells >= 7) ++row;
    }

    recountPosition(start);
    const int k = discsOf(start, BLACK) + discsOf(start, WHITE) - 4;
    if (k > 4) {
        // The numbers are those of the whole game: move number k + 1 is the first from here.
        // What lies above the shifted moves is left over, not a move of this game.
        for (int j = k; j < 60; ++j) game.moveList[j - k] = game.moveList[j];
        for (int j = 60 - k; j < 60; ++j) game.moveList[j] = -1;
    }
    start.sideToMove = uint8_t((k & 1) ? WHITE : BLACK);
    rebuildPosition(start);
    game.currentIndex = 0;
}

// A one-line transcript or board, an OBF line's ";" part left out.
bool readPositionLine(std::span<const uint8_t> text, GameState& game) {
    std::string_view line(reinterpret_cast<const char*>(text.data()), text.size());
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    // A game file has lines, and its first may hold a ';' too.
    if (line.find_first_of("\r\n") != std::string_view::npos) return false;
    line = line.substr(0, line.find(';'));
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    // The longest position text is a transcript of 60 moves.
    if (line.empty() || line.size() > 120) return false;
    ParsedPosition parsed;
    std::string error;
    if (!parsePosition(line, parsed, error)) return false;
    newGame(game);
    for (int i = 0; i < STACK_SIZE; ++i) game.stack[i] = (*parsed.stack)[0];
    for (int j = 0; j < parsed.index; ++j) game.moveList[j] = parsed.moves[j];
    return true;
}

}  // namespace

long firstBinaryByte(std::span<const uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != 0x1A) return long(i);
    }
    return -1;
}

void setGgfGame(const GgfGame& ggf, GameState& game, GameControl& control) {
    newGame(game);
    for (int i = 0; i < STACK_SIZE; ++i) game.stack[i] = ggf.start;
    for (std::size_t j = 0; j < ggf.moves.size() && j < 60; ++j)
        game.moveList[j] = int16_t(ggf.moves[j]);
    // GGF texts are UTF-8 (or ISO-8859-1 from older programs); the program's are the font's.
    setText(std::span<char>(control.notesText), utf8ToCodePage(ggf.place));
    setText(std::span<char>(control.blackName), utf8ToCodePage(ggf.blackName));
    setText(std::span<char>(control.whiteName), utf8ToCodePage(ggf.whiteName));
}

GameTextKind readGameText(std::span<const uint8_t> text, GameState& game, GameControl& control) {
    const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
    GgfGame ggf;
    std::string error;
    if (looksLikeGgf(chars) && readGgfGame(chars, ggf, error)) {
        setGgfGame(ggf, game, control);
        return GameTextKind::Ggf;
    }
    if (readPositionLine(text, game)) {
        control.notesText.fill(0);
        control.blackName.fill(0);
        control.whiteName.fill(0);
        return GameTextKind::Position;
    }
    readPositionText(text, game, control);
    return GameTextKind::GameFile;
}

void readPositionText(std::span<const uint8_t> text, GameState& game, GameControl& control) {
    TextSource in{text};
    readGame(in, game, control);
}

int loadPositionFile(const char* fileName, GameState& game, GameControl& control,
                     ClockTimes& clocks) {
    // Read whole and bounded first: a folder or a pipe under the name is no game file, and a
    // read error ends the reading as the end of the file does.
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    if (!readFileStart(fileName, bytes, GAME_FILE_READ_MAX, size) || bytes.empty()) return 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; fileName[i]; ++i)
        if (fileName[i] == '\\' || fileName[i] == '/' || fileName[i] == ':') cut = i + 1;
    std::array<char, 40> dir{};
    for (std::size_t i = 0; i < cut && i + 1 < dir.size(); ++i) dir[i] = fileName[i];
    control.fileDirectory = dir;

    // A transcript is replayed with the evaluation, whose tables the file dialog released.
    refreshTables();
    readGameText(bytes, game, control);
    clocks.remaining = clocks.limit;
    return 1;
}

}  // namespace kelpo
