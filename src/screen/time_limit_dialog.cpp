#include "screen/time_limit_dialog.h"

#include <cstdio>

#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {

namespace {
constexpr Command RAISE = Command::TimeUp, LOWER = Command::TimeDown,
                  CONFIRM = Command::TimeConfirm;
}

void editTimeLimit(Screen& s, GameClocks& clocks, int side) {
    if (side != 1 && side != 2) return;
    const bool black = side == 1;
    std::array<HotZone, timeLimitZones.size()> zones = timeLimitZones;
    WindowGuard window(s, openWindow(s, 105, 273, 430, 300, 13, 5, black ? 7 : 9, 5));
    if (!window) return;
    int minutes = clocks.clockLimit(side) / TICKS_PER_MINUTE;
    const char* format = poolText(black ? Text::TimeLimitBlack : Text::TimeLimitWhite);
    Command code = Command::None;
    while (code < CONFIRM) {
        char text[64];
        std::snprintf(text, sizeof text, format, minutes);
        drawText(s, text, 120, 290, 0, black ? 0 : 15, black ? 220 * 16 + 7 : 220 * 16 + 9);
        do {
            if (quitting(s)) return;
            code = pollInput(s, zones.data(), ScreenMode::Board, 0, 0).command;
        } while (code == Command::None);
        if (code == RAISE && minutes < 99) ++minutes;
        if (code == LOWER && minutes > 1) --minutes;
    }
    window.close();
    // A limit under a minute shows as 0, which the dialog cannot choose: confirming it unchanged
    // keeps the limit rather than leaving the colour no time at all.
    if (code == CONFIRM && minutes > 0) clocks.setClockLimit(side, minutes * TICKS_PER_MINUTE);
}

}  // namespace kelpo
