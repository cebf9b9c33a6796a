#include "control/main_loop.h"

#include <filesystem>
#include <utility>

#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "board/tables.h"
#include "book/book_lookup.h"
#include "book/opening_names.h"
#include "control/analysis_commands.h"
#include "control/book_commands.h"
#include "control/command_table.h"
#include "control/configuration.h"
#include "control/database_commands.h"
#include "control/link_commands.h"
#include "control/program_move.h"
#include "control/session.h"
#include "platform/quit_signal.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/panels.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

constexpr const char* OPENING_NAMES_FILE = "K5APRE.Dat";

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
            refreshPlayDisplays(s.screen, p, s.displays, c.keepAnalysis ? 1 : 0);
            redrawCursor(s);
            if (c.showLegalMoves) drawLegalCrosses(s.screen, p, s.displays[0], s.legalMarks, true);
            break;
        case ScreenMode::Record:
            for (int k = 4; k >= 1; --k) drawDiscs(s.screen, p, s.displays[size_t(k)]);
            drawDiscs(s.screen, g.stack[0], s.displays[0]);
            redrawCursor(s);
            drawSquareNumbers(s.screen, c.recordNumbers, s.displays[0]);
            break;
        default:
            refreshStripScreen(s);
            break;
    }
}

// The codes below 2000 stay inside the input loop: menu pages, the cursor and typed squares.
bool handleInLoop(Session& s, Command code) {
    GameControl& c = s.control;
    auto setPage = [&](int page) {
        if (c.menuPage != page) {
            c.menuPage = int16_t(page);
            redrawMenu(s);
        }
    };
    if (code == Command::None) {
        if (c.menuHeld && c.menuPage != 1) setPage(1);
        return true;
    }
    if (inRun(code, Command::ShiftHeld, 3)) {
        c.menuHeld = 1;
        setPage(code - Command::ShiftHeld + 2);
        return true;
    }
    if (inRun(code, Command::PagePlain, 4)) {
        c.menuHeld = 0;
        setPage(code - Command::PagePlain + 1);
        return true;
    }
    BoardCursor& k = c.cursor;
    switch (code) {
        case Command::CursorUp:
            k.row = int16_t((k.row + 7) & 7);
            redrawCursor(s);
            return true;
        case Command::CursorLeft:
            k.column = int16_t((k.column + 7) & 7);
            redrawCursor(s);
            return true;
        case Command::CursorDown:
            k.row = int16_t((k.row + 9) & 7);
            redrawCursor(s);
            return true;
        case Command::CursorRight:
            k.column = int16_t((k.column + 9) & 7);
            redrawCursor(s);
            return true;
        default:
            break;
    }
    return kelpo::code(code) < kelpo::code(Command::Exit);
}

}  // namespace

void redrawCursor(Session& s) {
    s.redrawCursor();
}

void redrawMenu(Session& s) {
    invalidateZones(s.zones);
}

void showGameModeButtons(Session& s) {
    for (int m : {3, 6, 9, 12})
        setZoneLatched(s.zones, code(Command::GameMode + m), int16_t(s.control.gameMode == m));
}

void showClockButton(Session& s) {
    setZoneLatched(s.zones, code(Command::StartStopClock), int16_t(s.control.clockRunning != 0));
}

void showLevelButtons(Session& s) {
    setZoneLatched(s.zones, code(Command::Level), int16_t(s.control.playingLevel == 0));
    for (int l = 6; l <= 15; ++l)
        setZoneLatched(s.zones, code(Command::Level + l), int16_t(s.control.playingLevel == l));
}

int16_t waitForCommand(Session& s) {
    GameControl& c = s.control;
    for (;;) {
        // A script that ended, a signal, or the window asked to close: only here, where the
        // program waits for its user, so that a game the program plays itself goes on.
        if (s.platform.quitting()) {
            c.screenMode = ScreenMode::None;
            return 0;
        }
        if (std::exchange(s.closeAsked, false) || s.platform.takeCloseRequest())
            return kelpo::code(Command::Exit);
        s.clocks.clockTick();
        s.activityStep();
        int16_t code =
            pollInput(s.screen, s.zones, c.screenMode, c.menuPage, c.linkPort, c.eventSource);
        if (c.firstRun) {
            code = kelpo::code(Command::Help);
            c.firstRun = 0;
        }
        const Command typed = Command(code);
        if (inRun(typed, Command::TypedKey + '1', 8)) {
            c.cursor.row = int16_t(typed - (Command::TypedKey + '1'));
            redrawCursor(s);
            if (c.pendingCoordinate == 2) return kelpo::code(Command::PlayMove);
            c.pendingCoordinate = 1;
            continue;
        }
        if (inRun(typed, Command::TypedKey + 'A', 8)) {
            c.cursor.column = int16_t(typed - (Command::TypedKey + 'A'));
            redrawCursor(s);
            if (c.pendingCoordinate == 1) return kelpo::code(Command::PlayMove);
            c.pendingCoordinate = 2;
            continue;
        }
        if (handleInLoop(s, typed)) continue;
        return code;
    }
}

int16_t programMove(Session& s) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    c.eventSource = 0;
    ProgramMoveRequest r;
    r.stack = &g.stack;
    r.moveList = &g.moveList;
    r.currentIndex = g.currentIndex;
    r.playingLevel = c.playingLevel;
    r.bookCutValue = c.bookCutValue;
    r.randomPlay = c.randomPlay;
    r.clocks = &s.clocks;
    r.view = s.analysisView();
    Ticks* ticks = s.platform.ticks;
    r.ticks = [ticks] { return ticks ? ticks->now() : 0; };
    const ProgramMove m = chooseProgramMove(r);
    if (m.kind == ProgramMoveKind::OutOfTime) {
        c.gameMode = 3;
        showGameModeButtons(s);
        s.tune(6);
        return 0;
    }
    if (m.kind == ProgramMoveKind::Move) {
        s.cursorToSquare(m.square);
        redrawCursor(s);
        if (m.stopRequest == 27) {
            c.gameMode = 3;
            showGameModeButtons(s);
        }
    }
    return code(Command::PlayMove);
}

void playMoveAtCursor(Session& s) {
    GameState& g = *s.game;
    Position& p = g.stack[g.currentIndex];
    const int side = s.side;
    if (mobilityOf(p, side) > 0) {
        const Square q = s.cursorSquare();
        // The game lives in stack entries 0..60.
        if (g.currentIndex < MOVE_LIST_SIZE - 1 && playSquare(p, g.stack[g.currentIndex + 1], q)) {
            g.moveList[g.currentIndex] = int16_t(q);
            ++g.currentIndex;
            if (s.control.eventSource != -2) sendLinkMove(s, q);
        }
    } else if (mobilityOf(p, opponent(side)) > 0) {
        p.sideToMove = uint8_t(opponent(side));
        if (s.control.eventSource != -2) sendLinkPass(s);
    }
}

void mainLoopPass(Session& s) {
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
    markLegalMoves(p, opponent(side));
    markLegalMoves(p, side);
    drawMobilities(sc, p);
    s.clocks.stopRequest = 0;

    // The boards, the status line, the results panel.
    refreshDisplays(s, p);
    const StatusLine line = statusLineFor(c.screenMode, p);
    drawStatusLine(sc, line);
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

    // The program's move or the user's command.
    int16_t code;
    if (c.screenMode == ScreenMode::Board && s.programPlays(side) && !c.holdProgram) {
        // Between two of its own moves the program still hears the window's close button and
        // a signal, which do not wait for a game it plays against itself to end.
        if (quitSignalled()) {
            c.screenMode = ScreenMode::None;
            return;
        }
        code = std::exchange(s.closeAsked, false) || s.platform.takeCloseRequest()
                   ? kelpo::code(Command::Exit)
                   : programMove(s);
    } else {
        code = waitForCommand(s);
    }
    c.keepAnalysis = 0;
    c.pendingCoordinate = 0;
    c.holdProgram = 0;
    if (c.screenMode == ScreenMode::None) return;
    if (inRun(Command(code), Command::BoardSquare, 64)) {
        const int cell = Command(code) - Command::BoardSquare;
        c.cursor.row = int16_t(cell / 8);
        c.cursor.column = int16_t(cell % 8);
        code = kelpo::code(Command::ScreenAction + modeBit(c.screenMode));
    }
    if (code != 0) dispatchCommand(s, Command(code));

    // Tables a dialog released, the database, auto-save.
    refreshTables();
    if (c.screenMode == ScreenMode::Database && c.dbRequest > 0) databaseStep(s);
    if (c.autoSave) writeConfiguration(CONFIG_FILE_NAME, c, g, clockTimesOf(s.clocks));
}

void runMainLoop(Session& s) {
    while (s.control.screenMode != ScreenMode::None) mainLoopPass(s);
}

}  // namespace kelpo
