// The settings: help, the switches of the menus, the clocks, the sound, the language.
#include <cstdio>

#include "control/command_table.h"
#include "control/dialogs.h"
#include "control/main_loop.h"
#include "control/session.h"
#include "screen/pcx.h"
#include "screen/screen_pointer.h"

namespace kelpo::commands {

void help(Session& s, int16_t) {
    s.tune(2);
    // The help pages are drawn by the help module, which plugs in here.
    s.tune(3);
}

void toggle(Session& s, int16_t code) {
    GameControl& c = s.control;
    int16_t value = 0;
    switch (code) {
        case 2120:
            c.showLegalMoves = uint8_t(!c.showLegalMoves);
            value = c.showLegalMoves;
            if (!c.showLegalMoves) {
                // the crosses go with the next refresh of the legal moves
                s.boards.legalMarks[64] = 0;
                drawLegalCrosses(s.screen, s.boards, s.current());
            }
            break;
        case 2130:
            value = c.showBookMoves = int16_t(!c.showBookMoves);
            // the book's marks go when every square is drawn again
            if (!c.showBookMoves) s.boards.boards[0].cells.fill(-1);
            break;
        case 2160:
            value = c.showReplies = int16_t(!c.showReplies);
            break;
        case 2450:
            value = c.randomPlay = int16_t(!c.randomPlay);
            break;
        case 2480:
            value = c.autoSave = int16_t(!c.autoSave);
            break;
        default:
            return;
    }
    setZoneLatched(s.zones, code, value);
}

void timeLimit(Session& s, int16_t code) {
    editTimeLimit(s, code - 2240);
}

void clockSwitch(Session& s, int16_t) {
    s.control.clockRunning = int16_t(s.control.clockRunning == 0 ? 1 : 0);
    showClockButton(s);
}

void sound(Session& s, int16_t) {
    GameControl& c = s.control;
    c.soundEnabled = int16_t(1 - c.soundEnabled);
    showSoundPicture(s);
}

void language(Session&, int16_t) {
    // The phrase module translates the interface; it plugs in here.
}

}  // namespace kelpo::commands
