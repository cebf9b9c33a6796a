// The tunes of the program on the speaker: help opened and closed, leaving, the error sound.
#pragma once

#include "platform/speaker.h"

namespace kelpo {

struct Tone {
    int divisor;  // of the 1193182 Hz timer; 0 is a rest
    int milliseconds;
};

// One tone or rest; returns with the speaker silent. No speaker: nothing.
void playTone(Speaker* speaker, int divisor, int milliseconds);

// Tune n = 2..6, tone after tone; other numbers play nothing. The callers test the sound
// switch themselves: the out-of-memory exit plays its tunes whatever it says.
void playTune(Speaker* speaker, int n);

// How long tune n lasts, rests included (0 for a number without a tune).
int tuneMilliseconds(int n);

}  // namespace kelpo
