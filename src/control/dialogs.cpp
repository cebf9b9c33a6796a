#include "control/dialogs.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/quit_signal.h"
#include "screen/font.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {

int16_t pollDialog(Session& s, HotZone* table) {
    int16_t source = 0;
    for (;;) {
        // A run that ends inside a dialog leaves it as with Esc.
        if (s.platform.quitting() || quitSignalled()) return 0;
        s.clocks.clockTick();
        const int16_t code = pollInput(s.screen, table, ScreenMode::Board, 0, 0, source);
        if (code != 0) return code;
    }
}

int askYesNo(Session& s, const char* question) {
    std::array<HotZone, 6> zones = yesNoZones;
    setYesNoKeys(zones.data(), zones[0].text, zones[2].text);
    WindowGuard window(s.screen, openWindow(s.screen, 105, 273, 435, 300, 15, 7, 7, 5));
    if (!window) return 0;
    drawText(s.screen, question, 120, 290, 0, 0, -1);
    const int16_t code = pollDialog(s, zones.data());
    return code == 7031 ? 1 : 0;
}

void editTimeLimit(Session& s, int side) {
    std::array<HotZone, 5> zones = timeLimitZones;
    const int16_t face = int16_t(side == 1 ? 7 : 9);
    WindowGuard window(s.screen, openWindow(s.screen, 105, 273, 430, 300, 13, 5, face, 5));
    if (!window) return;
    int m = s.clocks.clockLimit(side) / 1092;
    int16_t code = 0;
    do {
        char text[48];
        std::snprintf(
            text, sizeof text,
            side == 1 ? "Massimo tempo NERO : %2d minuti" : "Massimo tempo BIANCO : %2d minuti", m);
        drawText(s.screen, text, 120, 290, 0, int16_t(side == 1 ? 0 : 15),
                 int16_t(220 * 16 + face));
        code = pollDialog(s, zones.data());
        if (code == 7041 && m < 99) ++m;
        if (code == 7042 && m > 1) --m;
    } while (code != 0 && code < 7043);
    window.close();
    if (code == 7043) s.clocks.setClockLimit(side, m * 1092);
}

ScreenValueDialog::ScreenValueDialog(Session& s, const ValueButtons& buttons)
    : s_(s), zones_(buttons.confirm == CUT_VALUE_BUTTONS.confirm ? cutValueZones : scoreZones) {}

bool ScreenValueDialog::open() {
    window_ = openWindow(s_.screen, 105, 273, 430, 300, 13, 5, 7, 5);
    return window_ != nullptr;
}

void ScreenValueDialog::show(std::string_view text) {
    const std::string t(text);
    drawText(s_.screen, t.c_str(), 120, 290, 0, 0, int16_t(220 * 16 + 7));
}

int ScreenValueDialog::nextCommand(const ValueButtons& buttons) {
    const int16_t code = pollDialog(s_, zones_.data());
    return code == 0 ? buttons.cancel : code;
}

void ScreenValueDialog::close() {
    closeWindow(s_.screen, std::move(window_));
}

}  // namespace kelpo
