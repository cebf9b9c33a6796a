/*
 * Keeps the program alive while a dialog waits: the poll ticks the clocks on every pass and
 * returns the first command the button table gives. The book's value dialog is built on that poll,
 * with its window opened first, the prompt redrawn for each value shown, and the commands
 * translated into steps. The kind of value fixed at construction selects the button zones, the
 * prompt and the commands compared, so these three must be changed together.
 */
#include "control/dialogs.h"

#include <array>
#include <cstdio>
#include <string>

#include "screen/number_dialog.h"
#include "screen/text_pool.h"
#include "screen/zone_tables.h"

namespace kelpo {

Command pollDialog(Session& s, HotZone* table) {
    for (;;) {
        // A run that ends inside a dialog leaves it as with Esc.
        if (quitting(s.screen)) return Command::None;
        s.clocks.clockTick();
        const Command command = pollInput(s.screen, table, ScreenMode::Board, 0, 0).command;
        if (command != Command::None) return command;
    }
}

NameDialogSetup programDialogSetup(Session& s) {
    NameDialogSetup setup;
    // The clocks go on while the user types, as in every dialog of the program.
    setup.idle = [&s] { s.clocks.clockTick(); };
    setup.refused = [&s] { s.tune(6); };
    return setup;
}

ScreenValueDialog::ScreenValueDialog(Session& s, BookValue value)
    : s_(s), value_(value), zones_(value == BookValue::CutValue ? cutValueZones : scoreZones) {}

bool ScreenValueDialog::open() {
    window_ = openNumberDialog(s_.screen, 7);
    return window_ != nullptr;
}

void ScreenValueDialog::show(int value) {
    // The pool's prompts take one "%+4d".
    char text[96];
    std::snprintf(
        text, sizeof text,
        poolText(value_ == BookValue::CutValue ? Text::PromptCutValue : Text::PromptMoveScore),
        value);
    drawNumberPrompt(s_.screen, text, 0, 7);
}

ValueStep ScreenValueDialog::nextStep() {
    const bool cut = value_ == BookValue::CutValue;
    const Command code = pollDialog(s_, zones_.data());
    if (code == (cut ? Command::CutValueUp : Command::ScoreUp)) return ValueStep::Raise;
    if (code == (cut ? Command::CutValueDown : Command::ScoreDown)) return ValueStep::Lower;
    if (code == (cut ? Command::CutValueConfirm : Command::ScoreConfirm)) return ValueStep::Confirm;
    // Everything unmatched ends here, including the None that the poll returns when the run is
    // ending.
    return ValueStep::Cancel;
}

void ScreenValueDialog::close() {
    // The handle is moved out because closing takes over the window.
    closeWindow(s_.screen, std::move(window_));
}

}  // namespace kelpo
