#include "screen/time_limit_dialog.h"

#include <cstdio>

#include "screen/hot_zones.h"
#include "screen/number_dialog.h"
#include "screen/text_pool.h"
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
    WindowGuard window(s, openNumberDialog(s, black ? 7 : 9));
    if (!window) return;
    int minutes = clocks.clockLimit(side) / TICKS_PER_MINUTE;
    const char* format = poolText(black ? Text::TimeLimitBlack : Text::TimeLimitWhite);
    Command code = Command::None;
    while (code < CONFIRM) {
        char text[64];
        std::snprintf(text, sizeof text, format, minutes);
        drawNumberPrompt(s, text, black ? 0 : 15, black ? 7 : 9);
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
