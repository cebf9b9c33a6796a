// What each pass of the main loop shows around the board: the counts, the disc bar, the status
// line and the text lines under the board.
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

// The status line of a screen for the position (its mobilities up to date).
StatusLine statusLineFor(ScreenMode screen, const Position& p);

void drawStatusLine(Screen& s, const StatusLine& line);
// The disc bar from x 482 to 633: black, empty and white parts in proportion.
void drawDiscBar(Screen& s, int black, int empty, int white);
// The empty squares with their caption and the disc counts in large digits.
void drawCounts(Screen& s, const Position& p);
void drawMobilities(Screen& s, const Position& p);
// Two seven-segment digits, -1 .. 99; a leading 0 is blank and -1 blanks both.
void drawTwoDigitNumber(Screen& s, int value, int x, int y, int on, int off);

}  // namespace kelpo
