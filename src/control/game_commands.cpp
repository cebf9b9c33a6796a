// The game itself: leaving, a new game, moving through the game, who plays and how strong,
// the forced pass, the move at the cursor, the view of the board.
#include "control/handlers.h"

#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "control/dialogs.h"
#include "control/link_moves.h"
#include "control/menu_buttons.h"
#include "control/session.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
#include "screen/yes_no_dialog.h"

namespace kelpo::commands {

void exitProgram(Session& s, Command) {
    Screen& sc = s.screen;
    const bool saved = saveToSwapFile(sc, 0, 0, 639, 479);
    // The two masks are complements, so alternate rows darken in a checkered pattern behind the
    // question.
    for (int y = 0; y < 480; ++y) darkenRow(sc, int16_t(y), uint8_t(y % 2 == 0 ? 0xAA : 0x55));
    if (askYesNo(s.screen, poolText(Text::AskExit))) {
        s.control.screenMode = ScreenMode::None;
        return;
    }
    if (saved) loadFromSwapFile(sc, 0, 0);
}

void stepGame(Session& s, Command code) {
    GameState& g = *s.game;
    GameControl& c = s.control;
    const int side = s.side;
    switch (code) {
        case Command::ToStart:
            // Only the index goes back; the move list and the entries above stay, so the game can
            // be stepped forward again.
            g.currentIndex = 0;
            c.cursor.row = 2;
            c.cursor.column = 3;
            s.holdProgram = 1;
            break;
        case Command::TakeBack:
            if (g.currentIndex > 0) {
                Position& p = g.stack[g.currentIndex];
                // A pass has no stack entry of its own. It shows when the entry before has the
                // same side to move: black played, white passed, black is to move again. The first
                // step back then only returns the turn to white, and the second lowers the index.
                if (g.stack[g.currentIndex - 1].sideToMove == side)
                    p.sideToMove = uint8_t(opponent(side));  // the last event was a pass
                else
                    --g.currentIndex;
            }
            s.holdProgram = 1;
            break;
        case Command::Forward: {
            Position& p = g.stack[g.currentIndex];
            // A pass is a step of its own here too: a side without moves only hands the turn over,
            // and the next Forward plays the listed move. When neither side can move, nothing
            // changes.
            if (mobilityOf(p, side) > 0) {
                const int q = g.moveList[g.currentIndex];
                // The listed move is checked for range and played into the next entry before the
                // index advances, so an empty or unplayable entry leaves the game where it stands.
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
        case Command::ToEnd: {
            int last = -1;
            g.currentIndex = int16_t(replayMoves(g.stack, g.moveList, g.currentIndex, last));
            // A replay that reports no move leaves last at -1, and the cursor stays where it was.
            if (last >= 0) s.cursorToSquare(last);
            break;
        }
        default:
            break;
    }
}

void newGame(Session& s, Command) {
    if (!askYesNo(s.screen, poolText(Text::AskNewGame))) return;
    startNewGame(s);
    s.clocks.resetClocks();
    GameControl& c = s.control;
    c.whiteName.fill(0);
    c.blackName.fill(0);
    c.notesText.fill(0);
    c.openingName.fill(0);
}

void setGameMode(Session& s, Command code) {
    GameControl& c = s.control;
    c.gameMode = int16_t(code - Command::GameMode);
    showGameModeButtons(s);
    s.clocks.resetClocks();
    // A change of mode overrides the clock switch: the clock runs at level 0 and is stopped at any
    // other level. The button is drawn afterwards to match.
    c.clockRunning = int16_t(c.playingLevel == 0 ? 1 : 0);
    showClockButton(s);
}

void nextLevel(Session& s, Command) {
    int16_t& level = s.control.playingLevel;
    // The cycle skips 1 to 5: 0 goes to 6, 9 to 10, and 15 back to 0.
    level = int16_t(level == 0 ? 6 : level >= 15 ? 0 : level + 1);
    showLevelButtons(s);
}

void setLevel(Session& s, Command code) {
    s.control.playingLevel = int16_t(code - Command::Level);
    showLevelButtons(s);
}

void forcedPass(Session& s, Command) {
    if (!askYesNo(s.screen, poolText(Text::AskForcedPass))) return;
    Position& p = s.current();
    // Unlike the other passes, this one does not ask whether the side has moves. The index and the
    // move list stay as they are.
    p.sideToMove = uint8_t(opponent(p.sideToMove));
}

void playAtCursor(Session& s, Command) {
    GameState& g = *s.game;
    Position& p = g.stack[g.currentIndex];
    const int side = s.side;
    if (mobilityOf(p, side) > 0) {
        const Square q = s.cursorSquare();
        // The game lives in stack entries 0..60.
        if (g.currentIndex < MOVE_LIST_SIZE - 1 && playSquare(p, g.stack[g.currentIndex + 1], q)) {
            // The move is recorded under the index it was played from, so this must come before
            // the increment. A refused square changes neither.
            g.moveList[g.currentIndex] = int16_t(q);
            ++g.currentIndex;
            // A move that came in over the link is not sent back, or the two ends would echo it.
            if (s.eventSource != InputSource::Link) sendLinkMove(s, q);
        }
    } else if (mobilityOf(p, opponent(side)) > 0) {
        // The pass is made within the current entry, which is what taking back relies on to
        // recognise it.
        p.sideToMove = uint8_t(opponent(side));
        if (s.eventSource != InputSource::Link) sendLinkPass(s);
    }
}

void nothing(Session&, Command) {}

void orientation(Session& s, Command code) {
    const int old = s.orientation();
    // The mask makes the cycle run 1, 2, 3, 4 and back to 1, since 4 & 3 is 0. Any other code
    // names its orientation by its distance from the base code.
    const int next = code == Command::NextOrientation ? (old & 3) + 1 : code - Command::Orientation;
    setMainOrientation(s.screen, s.displays, s.control.cursor, next);
}

}  // namespace kelpo::commands
