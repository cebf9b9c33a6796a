/*
 * Copies the game mode, clock state and playing level from the session into the latched flags of
 * the button zones. Each call sets its whole group, so a former choice is unlatched as the new one
 * latches.
 */
#include "control/menu_buttons.h"

#include "base/command_codes.h"
#include "control/session.h"
#include "screen/hot_zones.h"

namespace kelpo {

void redrawMenu(Session& s) {
    invalidateZones(s.zones);
}

void showGameModeButtons(Session& s) {
    for (int m : {3, 6, 9, 12})
        setZoneLatched(s.zones, Command::GameMode + m, int16_t(s.gameMode == m));
}

void showClockButton(Session& s) {
    setZoneLatched(s.zones, Command::StartStopClock, int16_t(s.control.clockRunning != 0));
}

void showLevelButtons(Session& s) {
    setZoneLatched(s.zones, Command::Level, int16_t(s.control.playingLevel == 0));
    for (int l = 6; l <= 15; ++l)
        setZoneLatched(s.zones, Command::Level + l, int16_t(s.control.playingLevel == l));
}

}  // namespace kelpo
