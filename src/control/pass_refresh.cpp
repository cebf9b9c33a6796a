/*
 * Brings the screen into step with the current stack entry before the loop waits, and settles what
 * is left over after the command. refreshPass recounts the position first, because the counters,
 * boards, status line and panels drawn after it depend on that. It also changes state: it stores
 * the side to move, clears the stop request, and sets game mode 3 with the clock stopped once the
 * game is over. A failed auto-save in finishPass only sets a session flag, which refreshPass turns
 * into a status line.
 */
#include "control/pass_refresh.h"

#include <filesystem>
#include <span>
#include <string>

#include "board/position_helpers.h"
#include "board/tables.h"
#include "book/opening_names.h"
#include "control/analysis_commands.h"
#include "control/book_commands.h"
#include "control/configuration.h"
#include "control/database_commands.h"
#include "control/menu_buttons.h"
#include "control/session.h"
#include "control/strip_window.h"
#include "screen/font.h"
#include "screen/panels.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

constexpr const char* OPENING_NAMES_FILE = "K5APRE.Dat";

// On the board screen the program's title stands in for the name of a colour it plays; the stored
// names stay unchanged.
void drawTexts(Session& s) {
    GameControl& c = s.control;
    const bool board = c.screenMode == ScreenMode::Board;
    const char* title = poolText(Text::ProgramTitle);
    kelpo::drawTexts(s.screen, c.openingName.data(), c.notesText.data(),
                     board && s.programPlays(BLACK) ? title : c.blackName.data(),
                     board && s.programPlays(WHITE) ? title : c.whiteName.data());
}

void refreshDisplays(Session& s, const Position& p) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    switch (c.screenMode) {
        case ScreenMode::Board:
        case ScreenMode::SetUp:
            refreshPlayDisplays(s.screen, p, s.displays, s.keepAnalysis ? 1 : 0);
            s.redrawCursor();
            if (c.showLegalMoves) drawLegalCrosses(s.screen, p, s.displays[0], s.legalMarks, true);
            break;
        case ScreenMode::Record:
            // The small boards show the pass's position, but the main board shows stack entry 0,
            // because the sheet numbers squares that are empty at the start.
            for (int k = 4; k >= 1; --k) drawDiscs(s.screen, p, s.displays[size_t(k)]);
            drawDiscs(s.screen, g.stack[0], s.displays[0]);
            s.redrawCursor();
            drawSquareNumbers(s.screen, c.recordNumbers, s.displays[0]);
            break;
        default:
            refreshStripScreen(s);
            break;
    }
}

}  // namespace

void refreshPass(Session& s) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    Screen& sc = s.screen;

    // The position, its counts and legal moves.
    Position& p = g.stack[g.currentIndex];
    const int side = p.sideToMove;
    s.side = int16_t(side);
    recountPosition(p);
    drawEmptiesCount(sc, p.emptyCount);
    drawDiscCounts(sc, p);
    drawDiscBar(sc, discsOf(p, BLACK), p.emptyCount, discsOf(p, WHITE));
    // The side to move is marked last, so anything both calls write ends up as its own;
    // chooseProgramMove relies on those flags.
    markLegalMoves(p, opponent(side));
    markLegalMoves(p, side);
    drawMobilities(sc, p);
    // chooseProgramMove reports this field after its search, and a 27 there ends the program's
    // play, so an old request must not linger.
    s.clocks.stopRequest = 0;

    // The boards, the status line, the results panel.
    refreshDisplays(s, p);
    StatusLine line = statusLineFor(c.screenMode, p);
    // Only the text and colours are replaced; line.gameOver still takes effect below.
    if (s.failedWrite) {
        line.text = poolText(Text::WriteFailed);
        line.textColour = 15;
        line.fill = line.stipple = 4;
    }
    drawStatusLine(sc, line);
    // The second test stops the buttons being redrawn on every pass after the game has ended.
    if (line.gameOver && (c.gameMode != 3 || c.clockRunning != 0)) {
        c.gameMode = 3;
        c.clockRunning = 0;
        showGameModeButtons(s);
        showClockButton(s);
    }
    s.setActivityColours(line.textColour, line.secondColour, line.fill);
    refreshResultsPanel(s);

    // The book's moves, the opening name, the texts.
    if (c.screenMode == ScreenMode::Board && c.showBookMoves && g.stack[0].emptyCount == 60)
        showBookMoves(s);
    // Cleared first, so that a screen or a position without a recognised opening shows no old
    // name.
    c.openingName.fill(0);
    if ((c.screenMode == ScreenMode::Board || c.screenMode == ScreenMode::Database ||
         c.screenMode == ScreenMode::Analysis) &&
        g.currentIndex >= 2) {
        std::string name;
        recogniseOpening(std::filesystem::path(OPENING_NAMES_FILE),
                         std::span<const int16_t>(g.moveList), g.currentIndex, s.openingTree, name);
        setText(c.openingName, name.c_str());
    }
    drawTexts(s);

    // The clock of the side to move runs.
    if (c.clockRunning != 0) c.clockRunning = int16_t(side);
    s.clocks.setRunningClock(c.clockRunning);
}

void finishPass(Session& s) {
    GameControl& c = s.control;
    refreshTables();
    if (c.screenMode == ScreenMode::Database && s.dbRequest > 0) databaseStep(s);
    if (c.autoSave && !writeConfiguration(CONFIG_FILE_NAME, c, *s.game, clockTimesOf(s.clocks)))
        s.writeFailed();
}

}  // namespace kelpo
