// The game database: entering its screen, the browser's requests and filters, moving through
// the game shown, and back to the board.
#include "control/database_commands.h"

#include "control/handlers.h"

#include <algorithm>

#include "board/position_helpers.h"
#include "control/menu_buttons.h"
#include "control/opening_filter.h"
#include "control/session.h"
#include "control/strip_window.h"
#include "screen/panels.h"
#include "screen/strip_display.h"

namespace kelpo {

namespace {
// This is the distance from first to last, not the number of boards, which is one more.
constexpr int WINDOW = 9;  // the strip shows ten positions: first .. first + 9

DatabaseFilters filtersOf(const GameControl& c) {
    return {c.dbFilters[0] != 0, c.dbFilters[1] != 0, c.dbFilters[2] != 0};
}

// Gives the browser direct views of the session's own start position, move list, names and notes,
// so a game it loads replaces the one in play without a copy here. The request is cast unchecked;
// callers must pass a number BrowseCommand has. The opening filter lives just for the call.
int browse(Session& s, int request) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    BrowseTarget target;
    target.startPosition = &g.stack[0];
    target.moves = std::span<int16_t>(g.moveList);
    target.movesPlayed = g.currentIndex;
    target.blackName = std::span<char>(c.blackName);
    target.whiteName = std::span<char>(c.whiteName);
    target.notes = std::span<char>(c.notesText);
    BookOpeningFilter opening;
    return s.database.browse(BrowseCommand(request), filtersOf(c), target, s.databaseView(),
                             &opening);
}

// Within the game shown, as the analysis strip moves, with a window of ten positions.
void moveInGame(Session& s, Command code) {
    GameControl& c = s.control;
    // The codes that get here are the two steps and the ten boards, so pick receives 0 to 9. The
    // highlight is worked out after the move, from the index and window as they then stand:
    // position 12 in a window from 4 lights board 8.
    StripWindow w{s.game->currentIndex, c.gameWindowFirst, c.gameWindowLast, c.gameLength, WINDOW};
    bool moved = false;
    if (code == Command::DatabaseBack)
        moved = w.back(false);
    else if (code == Command::DatabaseForward)
        moved = w.forward(false);
    else
        moved = w.pick(code - Command::DatabaseBoard);
    if (moved)
        highlightStripBoard(s.screen, s.strip, DATABASE_DISPLAYS,
                            s.game->currentIndex - c.gameWindowFirst);
}
}  // namespace

void openDatabase(Session& s) {
    // The file is opened before the browser gets its opening request, which works on it.
    s.database.open(DATABASE_FILE_NAME);
    browse(s, int(BrowseCommand::OpenDatabase));
}

void closeDatabase(Session& s) {
    browse(s, int(BrowseCommand::CloseDatabase));
}

void databaseStep(Session& s) {
    GameControl& c = s.control;
    GameState& g = *s.game;
    layoutDatabaseDisplays(s.strip, s.orientation());
    s.showPicture("K5Mask15", 8, 255);
    browse(s, s.dbRequest);
    // The start position may have just been loaded, so its counts and empty list are rebuilt
    // before replayMoves derives the later positions from it. The replay also gives the game's
    // length.
    rebuildPosition(g.stack[0]);
    int lastMove = -1;
    c.gameLength = int16_t(replayMoves(g.stack, g.moveList, 0, lastMove));
    // Cleared so that the next pass does not browse again.
    s.dbRequest = 0;
    // The new game may be shorter than the old one; the window below needs an index within it.
    g.currentIndex = std::min(g.currentIndex, c.gameLength);
    const int n = g.currentIndex, length = c.gameLength;
    // Up to 9 moves fit whole. In a longer game the window keeps one position after the current
    // one in view while there is one: with length 30, n = 12 gives 4 to 13, and n = 30 gives 21 to
    // 30.
    if (length <= 9) {
        c.gameWindowFirst = 0;
        c.gameWindowLast = int16_t(length);
    } else if (n <= 8) {
        c.gameWindowFirst = 0;
        c.gameWindowLast = 9;
    } else if (n < length) {
        c.gameWindowFirst = int16_t(n - 8);
        c.gameWindowLast = int16_t(n + 1);
    } else {
        c.gameWindowFirst = int16_t(n - 9);
        c.gameWindowLast = int16_t(n);
    }
    highlightStripBoard(s.screen, s.strip, DATABASE_DISPLAYS, g.currentIndex - c.gameWindowFirst);
    const std::span<const Position> stack(g.stack);
    drawDiscCountBars(s.screen, stack, c.gameLength, 42, 255);
    drawMobilityBars(s.screen, stack, c.gameLength, 42, 318);
    refreshStripScreen(s);
}

namespace commands {

void database(Session& s, Command code) {
    GameControl& c = s.control;
    if (code == Command::DatabaseScreen) {
        s.showPicture("K5Mask08", 0, 0);
        c.screenMode = ScreenMode::Database;
        redrawMenu(s);
        // The total the browser showed when it opened, on the fresh picture.
        s.databaseView().showGameTotal(s.database.image().gameCount());
        s.dbRequest = 1;
    } else if (code == Command::DatabasePageUp) {
        s.tune(6);
    } else if (inRun(code, Command::OpeningFilter, 3)) {
        // Toggling keeps the flag at 0 or 1, and a changed filter asks for request 1 again.
        int16_t& flag = c.dbFilters[size_t(code - Command::OpeningFilter)];
        flag = int16_t(!flag);
        s.dbRequest = 1;
    } else if (inRun(code, Command::DatabaseBack, 2) || inRun(code, Command::DatabaseBoard, 10)) {
        moveInGame(s, code);
        // With the first filter on, a move through the game also makes request 1; with it off this
        // is 0 and no browsing follows.
        s.dbRequest = c.dbFilters[0];
    } else {
        s.dbRequest = int16_t(code - Command::DatabaseRequest);
    }
}

void backToBoard(Session& s, Command) {
    s.showPicture("K5Mask01", 0, 0);
    s.control.screenMode = ScreenMode::Board;
    // The picture has just wiped the boards, so their cells are set to empty before the discs are
    // drawn; old contents would make unchanged discs be skipped.
    setDisplayCells(s.displays, 0);
    drawOrientationBoards(s);
    s.redrawClocks();
    redrawMenu(s);
}

void rotateStrip(Session& s, Command) {
    const GameControl& c = s.control;
    // The count includes both ends: a window from 4 to 13 has 13 - 4 + 1 = 10 boards.
    kelpo::rotateStrip(s.strip, c.gameWindowLast - c.gameWindowFirst + 1, s.displays,
                       s.control.cursor);
}

}  // namespace commands

}  // namespace kelpo
