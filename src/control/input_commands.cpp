/*
 * Handles keys while the loop waits, returning None to wait on, except when a typed square is
 * complete. Page changes go through one helper that redraws the menu only if the page differs, and
 * the held flag separates a page shown by a modifier from one picked to stay.
 */
#include "control/handlers.h"

#include "control/menu_buttons.h"
#include "control/session.h"

namespace kelpo::commands {

namespace {
void setPage(Session& s, int page) {
    if (s.menuPage != page) {
        s.menuPage = int16_t(page);
        redrawMenu(s);
    }
}

// A typed row or column: the other one typed before it completes the square.
Command typed(Session& s, int thisOne, int otherOne) {
    s.redrawCursor();
    // Typing C stores a column, and 4 then finds it and plays C4. Typing C and then D only moves
    // the column and waits on for a row.
    if (s.pendingCoordinate == otherOne) return Command::PlayMove;
    s.pendingCoordinate = int16_t(thisOne);
    return Command::None;
}

constexpr int ROW_TYPED = 1, COLUMN_TYPED = 2;
}  // namespace

Command releasePage(Session& s, Command) {
    if (s.menuHeld && s.menuPage != 1) setPage(s, 1);
    return Command::None;
}

Command holdPage(Session& s, Command code) {
    s.menuHeld = 1;
    setPage(s, code - Command::ShiftHeld + 2);
    return Command::None;
}

Command pickPage(Session& s, Command code) {
    s.menuHeld = 0;
    setPage(s, code - Command::PagePlain + 1);
    return Command::None;
}

Command moveCursor(Session& s, Command code) {
    BoardCursor& k = s.control.cursor;
    switch (code) {
        case Command::CursorUp:
            // Adding 7 and masking steps back by one with wrap-around, so 3 gives 2 and 0 gives 7.
            // Adding 9 steps forward, and 7 gives 0.
            k.row = int16_t((k.row + 7) & 7);
            break;
        case Command::CursorLeft:
            k.column = int16_t((k.column + 7) & 7);
            break;
        case Command::CursorDown:
            k.row = int16_t((k.row + 9) & 7);
            break;
        default:
            k.column = int16_t((k.column + 9) & 7);
            break;
    }
    s.redrawCursor();
    return Command::None;
}

Command typeRow(Session& s, Command code) {
    s.control.cursor.row = int16_t(code - (Command::TypedKey + '1'));
    return typed(s, ROW_TYPED, COLUMN_TYPED);
}

Command typeColumn(Session& s, Command code) {
    s.control.cursor.column = int16_t(code - (Command::TypedKey + 'A'));
    return typed(s, COLUMN_TYPED, ROW_TYPED);
}

}  // namespace kelpo::commands
