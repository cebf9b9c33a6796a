// The output commands and the name dialogs: the output type, the PCX picture and the ASCII
// listing (2340, 2350, 2360), the opening by name, the notes and the two player names
// (2381..2384).
#include "control/output_commands.h"

#include "control/handlers.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "archive/diagram_drawing.h"
#include "archive/text_diagram.h"
#include "base/safe_file.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "book/opening_names.h"
#include "control/analysis_screen.h"
#include "control/dialogs.h"
#include "control/game_analysis.h"
#include "control/session.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/pcx.h"
#include "screen/text_pool.h"
#include "screen/windows.h"

namespace kelpo {
namespace {

// Each column ends on its x: the numbers line up on their last digit, and the last column
// stays inside the picture's 256 pixels.
constexpr int LISTING_COLUMNS[5] = {80, 120, 170, 210, 260};

// Stops at the first zero, or at N when the field is full and has none, so the text never runs
// past the array. The view points into the field and must not outlive it.
template <std::size_t N>
std::string_view fieldText(const std::array<char, N>& field) {
    std::size_t n = 0;
    while (n < N && field[n]) ++n;
    return {field.data(), n};
}

// From here on the three tables are gone until something refreshes them, which is why
// openingByName calls refreshTables before it replays moves.
void releaseLargeTables() {
    releaseEdgeValues();
    releaseRowMoves();
    releaseNeighbourCounts();
}

// Counts the squares themselves, so the result does not depend on the emptyCount kept in the
// position.
int emptySquares(const Position& p) {
    int n = 0;
    for (Square sq = 0; sq < 64; ++sq) n += squareContent(p, sq) == EMPTY;
    return n;
}

DiagramTexts textsOf(const GameControl& c) {
    return {fieldText(c.notesText), fieldText(c.blackName), fieldText(c.whiteName)};
}

// The directory the next file dialog starts in: the name up to its last separator.
void rememberDirectory(GameControl& c, std::string_view name) {
    setText(c.fileDirectory, std::string(directoryPart(name)).c_str());
}

// The file dialog on a copy of `fileDirectory`; the chosen name, or empty when cancelled.
std::string askFileName(OutputContext& out, NameKind kind) {
    std::array<char, 64> name{};
    const std::string_view dir = fieldText(out.control.fileDirectory);
    std::copy(dir.begin(), dir.end(), name.begin());
    // Any result but 1 counts as cancelled. The callers take the empty string to mean that no file
    // is wanted and return 0, leaving fileDirectory as it was.
    if (chooseName(out.screen, name, kind, out.dialog) != 1) return {};
    return name.data();
}

// The pool text is the format string, so its conversions must agree with the arguments in number
// and type. A result longer than 63 characters is cut.
std::string format(Text id, auto... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, poolText(id), args...);
    return buffer;
}

// Squares are numbered row by row, eight to a row: the low three bits give the column and the next
// three the row. Square 19 is 2 * 8 + 3, which reads D3.
char letter(int sq) {
    return char('A' + (sq & 7));
}
char digit(int sq) {
    return char('1' + ((sq >> 3) & 7));
}

// A value as a number where it is a margin, else as the word for its sign.
std::string valueText(int value, int moveNumber, int mode, const char* numberFormat) {
    // The test is made with one less than the move number, so move 50 asks about 49. Where it
    // holds, a value of 6 prints as " +6" under "%+3d"; elsewhere it becomes the word for a win.
    if (analysisShowsMargin(moveNumber - 1, mode)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, numberFormat, value);
        return buffer;
    }
    return poolText(value < 0 ? Text::Loss : value == 0 ? Text::Draw : Text::Win);
}

// Keeps every row index below ANALYSIS_ROWS whatever the count says; a negative count gives no
// rows.
int analysisRows(const GameAnalysisTable& t) {
    return std::clamp<int>(t.count, 0, ANALYSIS_ROWS);
}

}  // namespace

// A value below 40 also starts again at 40, so the type is in range after each call. The number is
// part of the picture's name: type 41 shows K5Mask41.
void nextOutputType(Screen& s, GameControl& control) {
    control.outputType =
        control.outputType >= ANALYSIS_OUTPUT || control.outputType < FIRST_OUTPUT_TYPE
            ? FIRST_OUTPUT_TYPE
            : int16_t(control.outputType + 1);
    char name[16];
    std::snprintf(name, sizeof name, "K5Mask%2d", control.outputType);
    showPicture(s, name, 480, 439, false);
}

// The table runs backwards from the end of the game: row r belongs to move length - r. Counting r
// down therefore gives game order; with length 60 and three rows, the moves come out as 58, 59,
// 60.
std::vector<ListingLine> analysisListing(const GameAnalysisTable& t, bool picture) {
    std::vector<ListingLine> lines;
    for (int r = analysisRows(t) - 1; r >= 0; --r) {
        const std::size_t i = std::size_t(r);
        const int m = t.length - r;
        // The side is packed into the square: White's moves are stored with 64 added. A stored 83
        // is White on square 19, D3, while a plain 19 is Black on the same square.
        const bool white = t.played[i] >= 64;
        const int sq = white ? t.played[i] - 64 : t.played[i];
        ListingLine line;
        const Text moveText = picture ? (white ? Text::ListWhiteMove : Text::ListBlackMove)
                                      : (white ? Text::AsciiWhiteMove : Text::AsciiBlackMove);
        line.move = format(moveText, m, letter(sq), digit(sq));
        line.value = valueText(t.playedValue[i], m, t.mode, "%+3d");
        // A negative entry means no better move. The last three texts then stay empty, and
        // drawAnalysisListing skips empty columns.
        if (t.better[i] >= 0) {
            line.better = format(picture ? Text::ListBetterMove : Text::AsciiBetterMove,
                                 letter(t.better[i]), digit(t.better[i]));
            line.betterValue = valueText(t.bestValue[i], m, t.mode, "%+3d");
            // REPLY_PASS is tested before the squares; any other negative value leaves the reply
            // empty.
            if (t.reply[i] == REPLY_PASS)
                line.reply = picture ? poolText(Text::Pass) : poolText(Text::AsciiReplyPass);
            else if (t.reply[i] >= 0)
                line.reply = format(picture ? Text::ListReplySquare : Text::AsciiReplySquare,
                                    letter(t.reply[i]), digit(t.reply[i]));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void drawAnalysisListing(Screen& s, const GameAnalysisTable& t, bool picture) {
    PointerHidden hidden(s);
    const int16_t colour = picture ? 0 : 15;
    int j = 0;
    for (const ListingLine& line : analysisListing(t, picture)) {
        // Row 22 of the picture lies at 28 + 12 * 21 = 280 and of the text window at 24 + 10 * 21
        // = 234. Beyond 22 rows the callers open a taller window, so a change of spacing here
        // needs their heights checked.
        const int16_t y = int16_t(picture ? 28 + 12 * j : 24 + 10 * j);
        const std::string* columns[5] = {&line.move, &line.value, &line.better, &line.betterValue,
                                         &line.reply};
        for (int c = 0; c < 5; ++c)
            if (!columns[c]->empty())
                drawText(s, columns[c]->c_str(), int16_t(LISTING_COLUMNS[c]), y, 2, colour, -1);
        ++j;
    }
}

// Unpacks a row as analysisListing does, but with fixed formats in place of pool texts, so a
// change to the packing must be made in both. The row is not checked here; formatAnalysisFile
// passes only clamped ones. Black's move 58 on D3 worth 6, with nothing better, gives "58    ! D3
// +6".
std::string formatAnalysisFileRow(const GameAnalysisTable& t, int r) {
    std::string out;
    char buffer[32];
    const std::size_t i = std::size_t(r);
    const int m = t.length - r;
    const bool white = t.played[i] >= 64;
    const int sq = white ? t.played[i] - 64 : t.played[i];
    std::snprintf(buffer, sizeof buffer, "%d", m);
    out += buffer;
    // White's mark is one byte and a space, Black's two spaces, so both take the same width and
    // the columns after them line up.
    out += white ? "\xF8 " : "  ";
    std::snprintf(buffer, sizeof buffer, "  ! %c%c ", letter(sq), digit(sq));
    out += buffer;
    out += valueText(t.playedValue[i], m, t.mode, "%+3d");
    if (t.better[i] >= 0) {
        std::snprintf(buffer, sizeof buffer, "  ! %c%c ", letter(t.better[i]), digit(t.better[i]));
        out += buffer;
        out += valueText(t.bestValue[i], m, t.mode, "%+5d");
        if (t.reply[i] == REPLY_PASS) {
            out += " ! pass";
        } else if (t.reply[i] >= 0) {
            std::snprintf(buffer, sizeof buffer, " !  %c%c", letter(t.reply[i]), digit(t.reply[i]));
            out += buffer;
        }
    }
    return out;
}

std::string formatAnalysisFile(const GameAnalysisTable& t) {
    std::string out;
    for (int r = analysisRows(t) - 1; r >= 0; --r) out += formatAnalysisFileRow(t, r) + "\r\n";
    return out;
}

// The file is taken from the screen itself: the window is drawn, the name asked, and then the
// pixels inside the window are saved. The window must therefore stay up until savePcx is done, and
// the guard holds it until the function returns.
int saveOutputPicture(OutputContext& out) {
    releaseLargeTables();
    Screen& s = out.screen;
    const GameControl& c = out.control;
    const int type = c.outputType;
    const int16_t h =
        type == ANALYSIS_OUTPUT && out.analysis.count > ANALYSIS_ROWS_SHOWN ? 430 : 340;
    WindowGuard window(s, openWindow(s, 10, 10, 286, h, 15, 7, 15, 5));
    if (!window) return 0;

    const GameState& g = out.game;
    // The index serves both as a place in the stack and as the number of moves played, so it is
    // held to 0..60 before either use.
    const int current = std::clamp<int>(g.currentIndex, 0, 60);
    if (type == ANALYSIS_OUTPUT) {
        drawAnalysisListing(s, out.analysis, true);
    } else {
        // Types go in pairs, the odd one of each setting green: 40 and 41 show the start with all
        // moves so far, 42 and 43 the current position alone, 44 and 45 add the last move, 46 and
        // 47 also mark the changes.
        BoardDiagram d;
        d.texts = textsOf(c);
        d.stack = std::span<const Position>(g.stack.data(), g.stack.size());
        d.view = out.view;
        d.green = type % 2 == 1;
        if (type <= 41) {
            d.position = 0;
            d.counting = current;
            d.moves = std::span<const int16_t>(g.moveList.data(), std::size_t(current));
            // Number of the first move shown. A start with 60 empty squares gives 1; a set-up with
            // 50 empty gives 11.
            d.first = 61 - emptySquares(g.stack[0]);
        } else {
            d.position = d.counting = current;
            if (type >= 44 && current > 0) {
                d.moves = std::span<const int16_t>(&g.moveList[std::size_t(current) - 1], 1);
                // This position already contains the move, hence 60 and not 61: after the first
                // move of a usual game 59 squares are empty, which gives 1.
                d.first = 60 - emptySquares(g.stack[std::size_t(current)]);
            }
            d.markChanges = type >= 46;
        }
        drawBoardDiagram(s, 14, 10, d);
    }

    const std::string name = askFileName(out, NameKind::SavePicture);
    if (name.empty()) return 0;
    rememberDirectory(out.control, name);
    return savePcx(s, name, 24, 18, 279, h - 6, standardPcxPalette()) ? 1 : -1;
}

// Here the window is only a preview: the file is composed from the same table, or the same
// position and moves, and not from the screen.
int saveOutputText(OutputContext& out) {
    releaseLargeTables();
    Screen& s = out.screen;
    const GameControl& c = out.control;
    const int type = c.outputType;
    const bool listing = type == ANALYSIS_OUTPUT;
    const int16_t w = listing ? 280 : 250;
    const int16_t h = listing && out.analysis.count > ANALYSIS_ROWS_SHOWN ? 360 : 250;
    WindowGuard window(s, openWindow(s, 10, 10, w, h, 15, 7, 8, 5));
    if (!window) return 0;

    const GameState& g = out.game;
    const int current = std::clamp<int>(g.currentIndex, 0, 60);
    // Types 42 and 43 keep this choice, the current position without moves. The analysis listing
    // also runs through the branches below but uses neither p nor moves.
    const Position* p = &g.stack[std::size_t(current)];
    std::span<const int16_t> moves;
    if (type <= 41) {
        p = &g.stack[0];
        moves = std::span<const int16_t>(g.moveList.data(), std::size_t(current));
    } else if (type >= 44 && current > 0) {
        // The text diagram gets the position before the last move together with that move, whereas
        // the picture gets the position after it.
        p = &g.stack[std::size_t(current) - 1];
        moves = std::span<const int16_t>(&g.moveList[std::size_t(current) - 1], 1);
    } else if (type >= 44) {
        p = &g.stack[0];
    }
    const DiagramTexts texts = textsOf(c);
    if (listing)
        drawAnalysisListing(s, out.analysis, false);
    else
        drawTextPreview(s, 10, 10, texts, *p, moves, out.view);

    const std::string name = askFileName(out, NameKind::SaveFile);
    if (name.empty()) return 0;
    rememberDirectory(out.control, name);
    if (listing) return replaceFile(name, formatAnalysisFile(out.analysis)) ? 1 : -1;
    return writeTextDiagram(name.c_str(), texts.title, texts.blackName, texts.whiteName, *p, moves,
                            out.view) == 1
               ? 1
               : -1;
}

namespace commands {

namespace {

// Made afresh for each command: it refers to the session's own screen, game and control, while the
// orientation is read at this moment.
OutputContext outputContext(Session& s) {
    return {s.screen, *s.game, s.control, s.gameAnalysis, s.orientation(), programDialogSetup(s)};
}

// 2381: the named opening's moves, replayed from the start of the game.
void openingByName(Session& s) {
    GameControl& c = s.control;
    if (chooseName(s.screen, c.openingName, NameKind::OpeningName, programDialogSetup(s)) != 1)
        return;
    GameState& g = *s.game;
    loadOpeningMoves(std::filesystem::path(OPENINGS_FILE_NAME),
                     std::string_view(c.openingName.data()),
                     std::span<int16_t>(g.moveList.data(), 60));
    // The replay makes its moves with evaluation: the tables first.
    refreshTables();
    // Starts at -1 so that the cursor moves only if the replay puts a square here. The return
    // value, how far the replay came, becomes the current index.
    int last = -1;
    g.currentIndex = int16_t(replayMoves(g.stack, g.moveList, 0, last));
    if (c.screenMode == ScreenMode::Board) {
        if (last >= 0) s.cursorToSquare(last);
    } else if (c.screenMode == ScreenMode::Database) {
        // Entry 0 switches the opening filter; entries 1 and 2 belong to Black's and White's names
        // and are set in output().
        c.dbFilters[0] = 1;
        s.dbRequest = 1;
    } else if (c.screenMode == ScreenMode::Analysis) {
        // The analysis screen starts again on the new game, as when it is entered.
        enterAnalysisScreen(s);
    }
}

}  // namespace

// Only a negative result of a save is reported as a failed write; a cancelled dialog gives 0 and
// passes silently. OutputType opens no dialog, so it leaves the tables alone.
void output(Session& s, Command code) {
    // The file and name dialogs need the room of the large tables; the pass rebuilds them.
    if (code == Command::SavePicture || code == Command::SaveListing ||
        inRun(code, Command::OpeningByName, 4)) {
        releaseEdgeValues();
        releaseRowMoves();
        releaseNeighbourCounts();
    }
    GameControl& c = s.control;
    switch (code) {
        case Command::OutputType:
            nextOutputType(s.screen, c);
            break;
        case Command::SavePicture: {
            OutputContext out = outputContext(s);
            if (saveOutputPicture(out) < 0) s.writeFailed();
            break;
        }
        case Command::SaveListing: {
            OutputContext out = outputContext(s);
            if (saveOutputText(out) < 0) s.writeFailed();
            break;
        }
        case Command::OpeningByName:
            openingByName(s);
            break;
        case Command::Notes:
            chooseName(s.screen, c.notesText, NameKind::GameNotes, programDialogSetup(s));
            break;
        case Command::BlackName:
        case Command::WhiteName: {
            const bool black = code == Command::BlackName;
            const int chosen = chooseName(
                s.screen, black ? std::span<char>(c.blackName) : std::span<char>(c.whiteName),
                black ? NameKind::BlackName : NameKind::WhiteName, programDialogSetup(s));
            // The player filter follows the dialog: on for a name given, off when cancelled.
            c.dbFilters[black ? 1 : 2] = int16_t(chosen);
            // Set whatever the dialog returned, because cancelling changes the filter too.
            s.dbRequest = 2;
            break;
        }
        default:
            break;
    }
}

}  // namespace commands

}  // namespace kelpo
