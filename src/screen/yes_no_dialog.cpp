/*
 * Puts a yes/no question in a window and waits: a fresh copy of the zone table gets the current
 * labels and keys, then input is polled until an answer comes.
 */
#include "screen/yes_no_dialog.h"

#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/text_pool.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {

namespace {
constexpr Command YES = Command::Yes, NO = Command::No;
}

int askYesNo(Screen& s, const char* question) {
    std::array<HotZone, yesNoZones.size()> zones = yesNoZones;
    // The buttons say what the pool says now, and their keys follow.
    zones[0].text = poolText(Text::Yes);
    zones[2].text = poolText(Text::No);
    setYesNoKeys(zones.data(), zones[0].text, zones[2].text);
    WindowGuard window(s, openWindow(s, 105, 273, 435, 300, 15, 7, 7, 5));
    if (!window) return 0;
    drawText(s, question, 120, 290, 0, 0, -1);
    Command code = Command::None;
    while (code != YES && code != NO) {
        // Tested before each poll; otherwise the loop could wait on for an answer while the
        // program closes.
        if (quitting(s)) return 0;
        code = pollInput(s, zones.data(), ScreenMode::Board, 0, 0).command;
    }
    return YES == code ? 1 : 0;
}

}  // namespace kelpo
