/*
 * Keeps the tunes as constant tables of tones and plays or measures them by number. Playing and
 * measuring both go through the same lookup, so a tune's length follows its table.
 */
#include "devices/speaker_sounds.h"

#include <span>

namespace kelpo {

namespace {
constexpr Tone HELP_OPENED[] = {{10847, 150}, {10238, 150}, {0, 150}, {9664, 150}, {9121, 150}};
constexpr Tone HELP_CLOSED[] = {{9121, 200}, {9664, 150}, {0, 150}, {10238, 150}, {10847, 150}};
constexpr Tone LEAVING[] = {{8126, 200}, {7240, 300}, {6833, 300}, {6088, 300}, {5424, 500},
                            {6088, 200}, {6833, 200}, {7240, 500}, {10847, 500}};
constexpr Tone LEFT[] = {{8126, 500}, {8126, 400}};
constexpr Tone REFUSED[] = {{2000, 20}, {2500, 20}, {2000, 20}, {1000, 20}, {1500, 20}};

// The spans point into constants that last for the whole run, so they may be returned; an unknown
// number gives an empty span, over which the callers' loops do nothing.
std::span<const Tone> tune(int n) {
    switch (n) {
        case 2:
            return HELP_OPENED;
        case 3:
            return HELP_CLOSED;
        case 4:
            return LEAVING;
        case 5:
            return LEFT;
        case 6:
            return REFUSED;
        default:
            return {};
    }
}
}  // namespace

void playTone(Speaker* speaker, int divisor, int milliseconds) {
    if (speaker) speaker->tone(divisor, milliseconds);
}

void playTune(Speaker* speaker, int n) {
    for (const Tone& t : tune(n)) playTone(speaker, t.divisor, t.milliseconds);
}

int tuneMilliseconds(int n) {
    int total = 0;
    for (const Tone& t : tune(n)) total += t.milliseconds;
    return total;
}

}  // namespace kelpo
