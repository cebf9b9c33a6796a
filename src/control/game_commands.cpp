// The game itself: leaving, a new game, moving through the game, who plays and how strong,
// the forced pass, the view of the board.
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "control/command_table.h"
#include "control/dialogs.h"
#include "control/main_loop.h"
#include "control/session.h"
#include "screen/windows.h"

namespace kelpo::commands {

void exitProgram(Session& s, int16_t) {
    Screen& sc = s.screen;
    const bool saved = saveToSwapFile(sc, 0, 0, 639, 479);
    for (int y = 0; y < 480; ++y) darkenRow(sc, int16_t(y), uint8_t(y % 2 == 0 ? 0xAA : 0x55));
    if (askYesNo(s, "Chiudo il programma ?")) {
        s.control.screenMode = 0;
        return;
    }
    if (saved) loadFromSwapFile(sc, 0, 0);
}

void stepGame(Session& s, int16_t code) {
    GameState& g = *s.game;
    GameControl& c = s.control;
    const int side = s.side;
    switch (code) {
        case 2011:
            g.currentIndex = 0;
            c.cursor.row = 2;
            c.cursor.column = 3;
            c.holdProgram = 1;
            break;
        case 2012:
            if (g.currentIndex > 0) {
                Position& p = g.stack[g.currentIndex];
                if (g.stack[g.currentIndex - 1].sideToMove == side)
                    p.sideToMove = uint8_t(opponent(side));  // the last event was a pass
                else
                    --g.currentIndex;
            }
            c.holdProgram = 1;
            break;
        case 2013: {
            Position& p = g.stack[g.currentIndex];
            if (mobilityOf(p, side) > 0) {
                const int q = g.moveList[g.currentIndex];
                if (g.currentIndex < MOVE_LIST_SIZE - 1 && q >= 0 && q < 64 &&
                    playSquare(p, g.stack[g.currentIndex + 1], q)) {
                    s.cursorToSquare(q);
                    ++g.currentIndex;
                    Position& next = g.stack[g.currentIndex];
                    recountPosition(next);
                    markLegalMoves(next, side);
                    markLegalMoves(next, opponent(side));
                }
            } else if (mobilityOf(p, opponent(side)) > 0) {
                p.sideToMove = uint8_t(opponent(side));
            }
            break;
        }
        case 2014: {
            int last = -1;
            g.currentIndex = int16_t(replayMoves(g.stack, g.moveList, g.currentIndex, last));
            if (last >= 0) s.cursorToSquare(last);
            break;
        }
        default:
            break;
    }
}

void newGame(Session& s, int16_t) {
    if (!askYesNo(s, "Iniziamo una Nuova Partita ?")) return;
    startNewGame(s);
    s.clocks.resetClocks();
    GameControl& c = s.control;
    c.whiteName.fill(0);
    c.blackName.fill(0);
    c.notesText.fill(0);
    c.openingName.fill(0);
}

void setGameMode(Session& s, int16_t code) {
    GameControl& c = s.control;
    c.gameMode = int16_t(code - 2200);
    showGameModeButtons(s);
    s.clocks.resetClocks();
    c.clockRunning = int16_t(c.playingLevel == 0 ? 1 : 0);
    showClockButton(s);
}

void nextLevel(Session& s, int16_t) {
    int16_t& level = s.control.playingLevel;
    level = int16_t(level == 0 ? 6 : level >= 15 ? 0 : level + 1);
    showLevelButtons(s);
}

void setLevel(Session& s, int16_t code) {
    s.control.playingLevel = int16_t(code - 2600);
    showLevelButtons(s);
}

void forcedPass(Session& s, int16_t) {
    if (!askYesNo(s, "Confermi il PASSO illegale ?")) return;
    Position& p = s.current();
    p.sideToMove = uint8_t(opponent(p.sideToMove));
}

void playAtCursor(Session& s, int16_t) {
    playMoveAtCursor(s);
}

void nothing(Session&, int16_t) {}

void orientation(Session& s, int16_t code) {
    const Square q = s.cursorSquare();
    const int old = s.orientation();
    highlightOrientationBoard(s.screen, s.boards, old, false, s.current());
    const int next = code == 2440 ? (old & 3) + 1 : code - 2440;
    s.boards.boards[0].orientation = int16_t(next);
    s.boards.boards[0].cells.fill(-1);
    highlightOrientationBoard(s.screen, s.boards, next, true, s.current());
    s.cursorToSquare(q);
}

}  // namespace kelpo::commands
