// The opening book: its moves on the board, the cut value, adding and deleting moves,
// compaction.
#include "control/book_commands.h"

#include <cerrno>

#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_file.h"
#include "book/book_lookup.h"
#include "book/value_dialog.h"
#include "control/dialogs.h"
#include "control/handlers.h"
#include "control/session.h"
#include "screen/font.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
#include "screen/yes_no_dialog.h"

namespace kelpo {

void showBookMoves(Session& s) {
    GameState& g = *s.game;
    lookupBookMove(std::filesystem::path(BOOK_FILE_NAME), std::span<const Position>(g.stack),
                   std::span<const int16_t>(g.moveList), g.currentIndex, s.side, s.bookView(), 0,
                   false);
}

namespace commands {

void cutValue(Session& s, Command) {
    ScreenValueDialog dialog(s, BookValue::CutValue);
    s.control.bookCutValue =
        int16_t(editBookValue(dialog, s.control.bookCutValue, CUT_VALUE_LOWER, CUT_VALUE_UPPER));
}

void addToBook(Session& s, Command) {
    GameState& g = *s.game;
    const Position& p = g.stack[g.currentIndex];
    const Square q = s.cursorSquare();
    for (int k = 0; k < p.emptyCount && k < 60; ++k) {
        if ((p.empties[k] & SQUARE_MASK) != q) continue;
        if (p.empties[k] & LEGAL_FLAG) {
            ScreenValueDialog dialog(s, BookValue::MoveScore);
            // A book that cannot take the move (damaged, full, unwritable, busy) is heard, as a
            // refused delete is, rather than passed over in silence.
            if (addBookMove(std::filesystem::path(BOOK_FILE_NAME),
                            std::span<const int16_t>(g.moveList), g.currentIndex, q, dialog) != 1)
                s.tune(6);
        }
        return;
    }
}

void deleteBranch(Session& s, Command) {
    if (!askYesNo(s.screen, poolText(Text::AskDeleteBranch))) return;
    GameState& g = *s.game;
    if (deleteBookBranch(std::filesystem::path(BOOK_FILE_NAME),
                         std::span<const int16_t>(g.moveList), g.currentIndex,
                         s.cursorSquare()) != 0)
        s.tune(6);
}

void compactBook(Session& s, Command) {
    GameClocks& clocks = s.clocks;
    int result = 0;
    {
        TimedSearch timed(clocks, 70000);
        WindowGuard window(s.screen, openWindow(s.screen, 150, 200, 450, 234, 12, 4, 7, 5));
        if (window) drawText(s.screen, poolText(Text::PleaseWait), 210, 221, 0, 0, -1);
        result = kelpo::compactBook(std::filesystem::path(BOOK_FILE_NAME), [&] {
            clocks.clockTick();
            s.activityStep();
        });
    }
    // The old book is kept when the new one cannot be written; the user must hear it was not
    // compacted. A missing or damaged book and another writer at work are no failed write.
    if (result > 0 && result != EBUSY) s.writeFailed();
}

}  // namespace commands

}  // namespace kelpo
