// The status line of a pass: which text, in which colours, for the screen and the position.
#pragma once

#include <cstdint>
#include <string>

#include "board/position.h"
#include "screen/screen.h"
#include "screen/screen_mode.h"

namespace kelpo {

struct StatusLine {
    std::string text;
    int16_t textColour = 0;
    int16_t secondColour = 0;  // the activity indicator's second ball
    int16_t fill = 7;          // A: the box
    int16_t stipple = 7;       // B: its upper half, when it differs from A
    bool gameOver = false;
};

// The status line of a screen for the position (its mobilities up to date). A finished game
// counts only the discs on the board: empty squares go to nobody.
StatusLine statusLineFor(ScreenMode screen, const Position& p);
void drawStatusLine(Screen& s, const StatusLine& line);

}  // namespace kelpo
