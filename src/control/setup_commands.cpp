// Setting up a position: the discs of the current position edited square by square.
#include "control/handlers.h"

#include "board/position_helpers.h"
#include "control/menu_buttons.h"
#include "control/session.h"

namespace kelpo::commands {

namespace {
// A board of more than 60 empty squares (fewer than four discs) has no place in a game of at
// most 60 moves: such an edit is refused.
void setContent(Session& s, Square q, int content) {
    Position& p = s.current();
    const int old = squareContent(p, q);
    setSquareContent(p, q, content);
    if (!recountPosition(p)) {
        setSquareContent(p, q, old);
        recountPosition(p);
    }
}
}  // namespace

void enterSetUp(Session& s, Command) {
    s.screenMode = ScreenMode::SetUp;
    redrawMenu(s);
}

void leaveSetUp(Session& s, Command) {
    s.screenMode = ScreenMode::Board;
    redrawMenu(s);
}

void cycleSquare(Session& s, Command) {
    const Square q = s.cursorSquare();
    setContent(s, q, (squareContent(s.current(), q) + 1) % 3);
}

void setSquare(Session& s, Command code) {
    setContent(s, s.cursorSquare(), code - Command::SetEmpty);
    BoardCursor& k = s.control.cursor;
    const int cell = (k.row * 8 + k.column + 1) % 64;
    k.row = int16_t(cell / 8);
    k.column = int16_t(cell % 8);
}

}  // namespace kelpo::commands
