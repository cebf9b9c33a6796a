/*
 * Redraws the strip of small boards from the game's position stack and move list, and on the
 * database screen also latches the three filter buttons, whose command codes must be consecutive
 * from OpeningFilter.
 */
#include "control/strip_window.h"

#include "base/command_codes.h"
#include "control/session.h"
#include "screen/strip_display.h"

namespace kelpo {

void refreshStripScreen(Session& s) {
    GameControl& c = s.control;
    const bool database = s.screenMode == ScreenMode::Database;
    refreshStrip(s.screen, std::span<const Position>(s.game->stack),
                 std::span<const int16_t>(s.game->moveList), c.gameWindowFirst, c.gameWindowLast,
                 s.strip, database ? StripScreen::Database : StripScreen::Analysis);
    if (database)
        for (int k = 0; k < 3; ++k)
            setZoneLatched(s.zones, Command::OpeningFilter + k, s.dbFilters[size_t(k)]);
}

}  // namespace kelpo
