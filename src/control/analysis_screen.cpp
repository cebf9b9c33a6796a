// The game-analysis screen and the backward analysis as it runs on it: each row's texts are
// written as they are found, the results panel after each row.
#include "control/analysis_screen.h"

#include <cstdio>
#include <span>

#include "board/position_helpers.h"
#include "control/game_analysis.h"
#include "control/menu_buttons.h"
#include "control/session.h"
#include "control/strip_window.h"
#include "screen/font.h"
#include "screen/panels.h"
#include "screen/strip_display.h"
#include "screen/text_pool.h"
#include "search/endgame_solver.h"

namespace kelpo {

namespace {

// A strip of STRIP_DISPLAYS boards covers one move fewer, as the window counts both its first and
// its last position.
constexpr int STRIP_SPAN = STRIP_DISPLAYS - 1;
// The list area of the rows.
constexpr int16_t LIST_X1 = 8, LIST_Y1 = 58, LIST_X2 = 164, LIST_Y2 = 378, LIST_COLOUR = 3;
constexpr int16_t MOVE_X = 44, VALUE_X = 72, BETTER_X = 104, BETTER_VALUE_X = 132, REPLY_X = 164;
constexpr int16_t RIGHT = 2;

StripWindow windowOf(Session& s) {
    GameControl& c = s.control;
    return {s.game->currentIndex, c.gameWindowFirst, c.gameWindowLast, c.gameLength, STRIP_SPAN};
}

void highlight(Session& s) {
    highlightStripBoard(s.screen, s.strip, STRIP_DISPLAYS,
                        s.game->currentIndex - s.control.gameWindowFirst);
}

// A played entry holds the square, plus 64 for the side drawn in colour 15: 83 is square 19 in
// colour 15, and 19 is the same square in colour 0.
int rowColour(const GameAnalysisTable& t, int r) {
    return t.played[size_t(r)] >= 64 ? 15 : 0;
}

// The table runs backwards through the game: with 60 moves, row 0 is move index 59 and row 59 is
// index 0. Heights on the screen come from the index, not from the row.
int indexOfRow(const GameAnalysisTable& t, int r) {
    return t.length - 1 - r;
}

// analysisShowsMargin decides by move index and mode whether the number appears, such as " +4";
// otherwise only the sign of the value is used, for a loss, draw or win mark.
void writeValue(Screen& sc, int value, int i, int mode, int16_t x, int16_t y, int colour) {
    char text[16];
    if (analysisShowsMargin(i, mode))
        std::snprintf(text, sizeof text, "%+3d", value);
    else
        std::snprintf(text, sizeof text, "%s",
                      poolText(value < 0    ? Text::GameLossMark
                               : value == 0 ? Text::GameDrawMark
                                            : Text::GameWinMark));
    drawText(sc, text, x, y, RIGHT, int16_t(colour), -1);
}

// Square 19 passes 'D' (19 % 8 = 3) and '3' (19 / 8 = 2) to the format.
void writeSquare(Screen& sc, int square, int16_t x, int16_t y, int colour) {
    char text[16];
    std::snprintf(text, sizeof text, poolText(Text::GameRowSquare), 'A' + square % 8,
                  '1' + square / 8);
    drawText(sc, text, x, y, RIGHT, int16_t(colour), -1);
}

void writeMove(Screen& sc, const GameAnalysisTable& t, int r) {
    const int i = indexOfRow(t, r);
    const int q = t.played[size_t(r)] % 64;
    char text[16];
    std::snprintf(text, sizeof text, poolText(Text::GameRowMove), i + 1, 'A' + q % 8, '1' + q / 8);
    drawText(sc, text, MOVE_X, int16_t(analysisRowY(i)), RIGHT, int16_t(rowColour(t, r)), -1);
}

void writePlayedValue(Screen& sc, const GameAnalysisTable& t, int r) {
    const int i = indexOfRow(t, r);
    writeValue(sc, t.playedValue[size_t(r)], i, t.mode, VALUE_X, int16_t(analysisRowY(i)),
               rowColour(t, r));
}

void writeBetter(Screen& sc, const GameAnalysisTable& t, int r) {
    const size_t ri = size_t(r);
    const int i = indexOfRow(t, r);
    const int16_t y = int16_t(analysisRowY(i));
    const int colour = rowColour(t, r);
    writeSquare(sc, t.better[ri], BETTER_X, y, colour);
    writeValue(sc, t.bestValue[ri], i, t.mode, BETTER_VALUE_X, y, colour);
    // The reply is the other side's move, so 15 - colour swaps 0 and 15. REPLY_PASS is tested
    // first; any other negative reply draws nothing.
    if (t.reply[ri] == REPLY_PASS)
        drawText(sc, poolText(Text::PassShort), REPLY_X, y, RIGHT, int16_t(15 - colour), -1);
    else if (t.reply[ri] >= 0)
        writeSquare(sc, t.reply[ri], REPLY_X, y, 15 - colour);
}

// Draws the rows on the screen as the analysis finds them.
class ScreenRows final : public GameAnalysisListener {
  public:
    // Each callback draws only its own columns of row r and reads them from the table passed in,
    // so the table entries must be filled before the call.
    explicit ScreenRows(Session& s) : s_(s) {}
    void movePlayed(int, int r, const GameAnalysisTable& t) override {
        PointerHidden hidden(s_.screen);
        writeMove(s_.screen, t, r);
    }
    void valueFound(int, int r, const GameAnalysisTable& t) override {
        PointerHidden hidden(s_.screen);
        writePlayedValue(s_.screen, t, r);
    }
    void betterFound(int, int r, const GameAnalysisTable& t) override {
        PointerHidden hidden(s_.screen);
        writeBetter(s_.screen, t, r);
    }
    void rowDone(int, int, const GameAnalysisTable& t) override {
        showAnalysisRange(s_.screen, t.count, t.mode, t.length);
    }

  private:
    Session& s_;
};

}  // namespace

// Rebuilds the list from the table alone, with the same writers the running analysis uses, so both
// look alike. The area is cleared even when the table is empty.
void drawAnalysisRows(Session& s) {
    PointerHidden hidden(s.screen);
    fillRect(s.screen, LIST_X1, LIST_Y1, LIST_X2, LIST_Y2, LIST_COLOUR);
    const GameAnalysisTable& t = s.gameAnalysis;
    for (int r = 0; r < t.count && r < ANALYSIS_ROWS; ++r) {
        writeMove(s.screen, t, r);
        writePlayedValue(s.screen, t, r);
        // A negative entry means there is no better move to show; drawn anyway, -1 would give the
        // letter '@'.
        if (t.better[size_t(r)] >= 0) writeBetter(s.screen, t, r);
    }
}

void enterAnalysisScreen(Session& s) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    s.showPicture("K5Mask04", 0, 0);
    s.showPicture("K5Mask16", 168, 303);
    s.showPicture("K5Mask17", 320, 303);
    c.screenMode = ScreenMode::Analysis;
    redrawMenu(s);

    int lastMove = -1;
    // The replay comes before the window and the bars, which both need the length it returns; the
    // bars also read the stack it is given.
    c.gameLength = int16_t(replayMoves(g.stack, g.moveList, g.currentIndex, lastMove));
    const int n = g.currentIndex, length = c.gameLength;
    // The whole game is shown if it fits, else its start while the current position lies within
    // that, else the stretch ending at the current position. With a span of 9, a game of 40 moves
    // at position 20 gives the window 11 to 20.
    if (length <= STRIP_SPAN) {
        c.gameWindowFirst = 0;
        c.gameWindowLast = int16_t(length);
    } else if (n <= STRIP_SPAN) {
        c.gameWindowFirst = 0;
        c.gameWindowLast = STRIP_SPAN;
    } else {
        c.gameWindowFirst = int16_t(n - STRIP_SPAN);
        c.gameWindowLast = int16_t(n);
    }
    layoutStripDisplays(s.strip, s.orientation());
    highlight(s);
    refreshStripScreen(s);
    const std::span<const Position> stack(g.stack);
    drawDiscCountBars(s.screen, stack, length, 186, 303);
    drawMobilityBars(s.screen, stack, length, 338, 303);
    // The table survives the screen changes: the rows of this game are shown again.
    if (s.gameAnalysis.length == length) drawAnalysisRows(s);
}

// A code that is none of the four strip moves is taken as the choice of a board, numbered from
// StripBoard, so callers must send no other commands here.
void moveInAnalysisStrip(Session& s, Command code) {
    StripWindow w = windowOf(s);
    bool moved = false;
    if (code == Command::StripStart || code == Command::StripBack)
        moved = w.back(code == Command::StripStart);
    else if (code == Command::StripForward || code == Command::StripEnd)
        moved = w.forward(code == Command::StripEnd);
    else
        moved = w.pick(code - Command::StripBoard);
    if (moved) highlight(s);
}

void rotateAnalysisStrip(Session& s) {
    const GameControl& c = s.control;
    // Both window ends are shown, hence the + 1: 11 to 20 are 10 boards.
    rotateStrip(s.strip, c.gameWindowLast - c.gameWindowFirst + 1, s.displays, s.control.cursor);
}

// Relies on gameLength as enterAnalysisScreen set it. The results stay in the session's table,
// from which drawAnalysisRows can show them again.
void analyseGameOnScreen(Session& s, Command code) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    TimedSearch timed(s.clocks, OPEN_SEARCH_BUDGET);
    fillRect(s.screen, LIST_X1, LIST_Y1, LIST_X2, LIST_Y2, LIST_COLOUR);
    // The search gets a view that is not the screen's; the rows are drawn through the listener
    // instead.
    NullAnalysisView silent;
    SearchContext ctx(timed.clock(), silent);
    ctx.solver = &programSolver();
    GameAnalysisRequest request;
    request.stack = &g.stack;
    request.moves = &g.moveList;
    request.length = c.gameLength;
    request.mode = int(code == Command::GameAnalysisEndgame ? AnalysisMode::BestEndgame
                                                            : AnalysisMode::WinLossDraw);
    request.view = s.strip[0].orientation;
    request.showReplies = c.showReplies != 0;
    ScreenRows rows(s);
    analyseGame(ctx, request, s.gameAnalysis, rows);
}

}  // namespace kelpo
