/*
 * Animates two mirrored balls from state the caller keeps in ActivityIndicator. Setting operations
 * only store values; a step compares the clock with the last tick seen, then erases, moves and
 * redraws both balls.
 */
#include "screen/activity_indicator.h"

#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {
constexpr int16_t BASE_ROW = 280;

void drawBall(Screen& s, uint8_t glyph, int16_t x, int16_t colour) {
    const char text[2] = {char(glyph), 0};
    drawText(s, text, x, BASE_ROW, 0, colour, -1);
}
}  // namespace

void activityIndicator(Screen& s, ActivityIndicator& a, ActivityOp op, int16_t value) {
    Ticks* ticks = s.platform.ticks();
    switch (op) {
        case ActivityOp::Reset:
            a = ActivityIndicator{};
            return;
        case ActivityOp::ColourA:
            a.colourA = value;
            return;
        case ActivityOp::ColourB:
            a.colourB = value;
            return;
        case ActivityOp::EraseColour:
            a.eraseColour = value;
            return;
        case ActivityOp::Step:
            break;
    }
    // Without a clock the tick stays 0, so one step draws after a reset and later ones return.
    const uint16_t tick = ticks ? uint16_t(ticks->now()) : 0;
    if (tick == a.lastTick) return;
    a.lastTick = tick;
    if (++a.stepCount <= 1) return;
    a.stepCount = 0;
    PointerHidden hidden(s);
    // Erasing redraws the old glyphs at the old places, so it must come before either changes.
    drawBall(s, a.glyphA, a.xA, a.eraseColour);
    drawBall(s, a.glyphB, a.xB, a.eraseColour);
    a.glyphA = uint8_t(0xDC + ((a.glyphA - 0xDC + a.direction) & 3));
    a.glyphB = uint8_t(0xDF - (a.glyphA - 0xDC));
    // From 554 in steps of 3, ball A reaches 626, then turns; on the left it turns at 482.
    if (a.xA < 485 || a.xA > 623) a.direction = int16_t(-a.direction);
    a.xA = int16_t(a.xA + 3 * a.direction);
    a.xB = int16_t(1108 - a.xA);
    if (a.direction < 0) {
        drawBall(s, a.glyphA, a.xA, a.colourA);
        drawBall(s, a.glyphB, a.xB, a.colourB);
    } else {
        drawBall(s, a.glyphB, a.xB, a.colourB);
        drawBall(s, a.glyphA, a.xA, a.colourA);
    }
}

}  // namespace kelpo
