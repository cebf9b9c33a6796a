// The two balls that bounce mirror-wise on the result line while the program thinks or waits,
// three pixels every second clock tick.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace kelpo {

struct ActivityIndicator {
    uint8_t glyphA = 0xDF, glyphB = 0xDF;  // the ball frames, 0xDC..0xDF
    int16_t xA = 554, xB = 554;
    int16_t direction = 1;
    int16_t stepCount = 100;  // above 1: the next step draws at once
    uint16_t lastTick = 0xFFFF;
    int16_t colourA = 0, colourB = 0, eraseColour = 0;
};

enum class ActivityOp : int16_t { Reset = 0, ColourA = 1, ColourB = 2, EraseColour = 3, Step = 4 };

// Reset; set the colour of ball A, of ball B, or the colour that erases them (the result line's
// background); or one step, which moves the balls only on every second change of the tick count.
void activityIndicator(Screen& s, ActivityIndicator& a, ActivityOp op, int16_t value = 0);

}  // namespace kelpo
