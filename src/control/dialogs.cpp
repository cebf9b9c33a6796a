#include "control/dialogs.h"

#include <array>
#include <cstdio>
#include <string>

#include "screen/font.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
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
    return setup;
}

ScreenValueDialog::ScreenValueDialog(Session& s, const ValueButtons& buttons)
    : s_(s), zones_(buttons.confirm == CUT_VALUE_BUTTONS.confirm ? cutValueZones : scoreZones) {}

bool ScreenValueDialog::open() {
    window_ = openWindow(s_.screen, 105, 273, 430, 300, 13, 5, 7, 5);
    return window_ != nullptr;
}

void ScreenValueDialog::show(int value) {
    // The pool's prompts take one "%+4d".
    const bool cut = code(zones_[2].command) == CUT_VALUE_BUTTONS.confirm;
    char text[96];
    std::snprintf(text, sizeof text, poolText(cut ? Text::PromptCutValue : Text::PromptMoveScore),
                  value);
    drawText(s_.screen, text, 120, 290, 0, 0, int16_t(220 * 16 + 7));
}

int ScreenValueDialog::nextCommand(const ValueButtons& buttons) {
    const Command command = pollDialog(s_, zones_.data());
    return command == Command::None ? buttons.cancel : code(command);
}

void ScreenValueDialog::close() {
    closeWindow(s_.screen, std::move(window_));
}

}  // namespace kelpo
