// The settings: help, the switches of the menus, the clocks, the sound, the language.
#include "control/handlers.h"

#include <cstdio>

#include "control/menu_buttons.h"
#include "control/session.h"
#include "screen/help.h"
#include "screen/pcx.h"
#include "screen/phrases.h"
#include "screen/time_limit_dialog.h"

namespace kelpo::commands {

// Tune 3 waits for showHelpPages to return, since it marks the closing of the pages as tune 2
// marks their opening.
void help(Session& s, Command) {
    s.tune(2);
    showHelpPages(s.screen, s.control.interfaceLanguage);
    s.tune(3);
}

// Each case flips one switch to exactly 0 or 1 and copies it into value, so that the single latch
// call at the end can set the button of the same command.
void toggle(Session& s, Command code) {
    GameControl& c = s.control;
    int16_t value = 0;
    switch (code) {
        case Command::LegalMoves:
            s.showLegalMoves = uint8_t(!s.showLegalMoves);
            value = s.showLegalMoves;
            if (!s.showLegalMoves)
                drawLegalCrosses(s.screen, s.current(), s.displays[0], s.legalMarks, false);
            break;
        case Command::BookMoves:
            value = s.showBookMoves = int16_t(!s.showBookMoves);
            // the book's marks go when every square is drawn again
            if (!s.showBookMoves) s.displays[0].cells.fill(STALE_CELL);
            break;
        case Command::ShowReplies:
            value = c.showReplies = int16_t(!c.showReplies);
            break;
        case Command::RandomPlay:
            value = c.randomPlay = int16_t(!c.randomPlay);
            break;
        case Command::AutoSave:
            value = s.autoSave = int16_t(!s.autoSave);
            break;
        default:
            // Returns before the latch call, so a code without a case changes no button.
            return;
    }
    setZoneLatched(s.zones, code, value);
}

void timeLimit(Session& s, Command code) {
    // Turns the command into a clock number: BlackTimeLimit itself gives 1, the code after it 2.
    editTimeLimit(s.screen, s.clocks, code - Command::BlackTimeLimit + 1);
}

void clockSwitch(Session& s, Command) {
    s.control.clockRunning = int16_t(s.control.clockRunning == 0 ? 1 : 0);
    showClockButton(s);
}

void sound(Session& s, Command) {
    GameControl& c = s.control;
    c.soundEnabled = int16_t(1 - c.soundEnabled);
    showSoundPicture(s);
}

void language(Session& s, Command) {
    GameControl& c = s.control;
    switchLanguage(c.interfaceLanguage);
    // Only these three modes have the picture, boards and clocks drawn again, the picture first
    // because the others go on top of it; elsewhere the menu alone changes.
    if (s.screenMode == ScreenMode::Board || s.screenMode == ScreenMode::Record ||
        s.screenMode == ScreenMode::SetUp) {
        s.showPicture("K5Mask01", 0, 0);
        setDisplayCells(s.displays, 0);
        drawOrientationBoards(s);
        s.redrawClocks();
    }
    redrawMenu(s);
}

}  // namespace kelpo::commands
