/*
 * Counts down the running side's clock, counts up the time of a search, and paints both as
 * seven-segment digits. Callers poll clockTick, which charges the elapsed ticks and raises
 * stopRequest when the budget is spent or the user interrupts. Whatever changes a time also sets
 * its redraw flag, and drawClocks repaints the flagged displays and clears the flags. Times are
 * held in timer ticks, 91 of them to 5 seconds, and become seconds only for drawing.
 */
#include "devices/game_clocks.h"

#include "devices/speaker_sounds.h"

namespace kelpo {

int16_t GameClocks::budgetLeftPercent() const {
    if (searchBudget == 0) return 0;
    // With a budget of 1092 and 273 ticks elapsed this is 819 * 100 / 1092 = 75; once the budget
    // is overrun the result is negative.
    return int16_t(int64_t(searchBudget - searchElapsed) * 100 / searchBudget);
}

void GameClocks::setSearchTiming(bool on) {
    if (on) {
        searchTimingOn = 1;
        clockTick();
    } else {
        // The tick comes while timing is still on, so that a stretch of more than 18 ticks not yet
        // accounted still goes into searchElapsed.
        clockTick();
        searchTimingOn = 0;
    }
}

void GameClocks::resetClocks() {
    remaining[1] = limit[1];
    remaining[2] = limit[2];
    searchElapsed = 0;
    searchTimingOn = 0;
    redrawClock[1] = redrawClock[2] = 1;
    redrawSearchTime = 1;
    // Starts the accounting afresh, so that time from before the reset is not charged to a clock.
    lastAccounted = dev_.ticks->now();
    drawClocks();
}

void GameClocks::setClockRemaining(int side, int32_t ticks) {
    remaining[side] = ticks;
    redrawClock[side] = 1;
    drawClocks();
}

void GameClocks::setClockLimit(int side, int32_t ticks) {
    limit[side] = remaining[side] = ticks;
    redrawClock[side] = 1;
    drawClocks();
}

void GameClocks::setSearchBudget(int32_t ticks) {
    searchElapsed = 0;
    searchBudget = ticks;
    redrawSearchTime = 1;
    drawClocks();
}

void GameClocks::runOutBeep() {
    // Twelve falling tones, from 156 ms at divisor 20000 to 242 ms at 31000. The sound switch is
    // read before each, so switching it off cuts the rest.
    for (int divisor = 20000; divisor < 32000; divisor += 1000) {
        if (dev_.soundEnabled && !*dev_.soundEnabled) return;
        playTone(dev_.speaker, divisor, divisor / 128);
    }
}

void GameClocks::clockTick() {
    const int32_t now = dev_.ticks->now();
    // Charges in steps of at least 19 ticks and always the whole difference, so no tick is lost
    // between steps: from 100 to 119, d is 19.
    if (now > lastAccounted + 18) {
        const int32_t d = now - lastAccounted;
        lastAccounted = now;
        const int s = runningSide >= 0 && runningSide <= 2 ? runningSide : 0;
        if (remaining[s] > d) {
            redrawClock[s] = 1;
            // A clock already at 0 enters neither branch, so the beep sounds once, when the time
            // runs out.
            remaining[s] -= d;
        } else if (remaining[s] != 0) {
            redrawClock[s] = 1;
            remaining[s] = 0;
            runOutBeep();
        }
        if (searchTimingOn) {
            searchElapsed += d;
            redrawSearchTime = 1;
            // The budget is compared only below the wrap, so a budget of SEARCH_TIME_WRAP or more,
            // such as OPEN_SEARCH_BUDGET, never stops the search.
            if (searchElapsed >= SEARCH_TIME_WRAP)
                searchElapsed -= SEARCH_TIME_WRAP;
            else if (searchElapsed >= searchBudget)
                stopRequest = STOP_BUDGET;
        }
        drawClocks();
        return;
    }
    // From 5 to 18 ticks after the last accounting the user's stop is polled instead.
    // lastAccounted stays put, and without a timed search no key is read here.
    if (now > lastAccounted + 4 && searchTimingOn) {
        MouseState m{-1, -1, 0};
        if (dev_.mouse && dev_.mouse->present()) m = dev_.mouse->state();
        const int key = dev_.keyboard ? dev_.keyboard->readKey() : 0;
        const bool onKeyCap = (m.buttons & 1) && dev_.view && dev_.view->onStopKey(m.x, m.y);
        if (key == KEY_ESC || onKeyCap) stopRequest = STOP_USER;
    }
}

void GameClocks::drawClockDigits(int32_t ticks, const int (&xs)[4], int on, int off) {
    const int secs = uint16_t(int64_t(ticks) * 5 / 91);
    drawSegmentDigit(secs / 600, xs[0], 472, on, off);
    drawSegmentDigit((secs / 60) % 10, xs[1], 472, on, off);
    drawSegmentDigit((secs % 60) / 10, xs[2], 472, on, off);
    drawSegmentDigit(secs % 10, xs[3], 472, on, off);
}

void GameClocks::drawClocks() {
    if (!redrawClock[1] && !redrawClock[2] && !redrawSearchTime) return;
    if (dev_.view) {
        dev_.view->hidePointer();
        if (redrawClock[1]) drawClockDigits(remaining[1], {87, 105, 133, 151}, 0, 7);
        if (redrawClock[2]) drawClockDigits(remaining[2], {245, 263, 291, 309}, 15, 9);
        if (redrawSearchTime) {
            const int32_t secs = searchElapsed * 5 / 91;
            const int h = secs / 6000;
            const int tens = (secs / 600) % 10;
            // Pattern 16 has no segment lit, so leading zeros show blank: 600 seconds give 10:00
            // with the first place empty, 6000 give 100:00.
            drawSegmentDigit(h != 0 ? h : 16, 526, 219, 14, 8);
            drawSegmentDigit(h == 0 && tens == 0 ? 16 : tens, 544, 219, 14, 8);
            drawSegmentDigit((secs / 60) % 10, 562, 219, 14, 8);
            drawSegmentDigit((secs % 60) / 10, 590, 219, 14, 8);
            drawSegmentDigit(secs % 10, 608, 219, 14, 8);
        }
    }
    // The flags are cleared even without a view, where there is nothing to paint.
    redrawClock[0] = redrawClock[1] = redrawClock[2] = 0;
    redrawSearchTime = 0;
    if (dev_.view) dev_.view->showPointer();
}

void GameClocks::drawSegmentDigit(int value, int x, int y, int on, int off) {
    if (!dev_.view) return;
    // Unlit segments are painted too, in the off colour, so the old digit needs no erasing. The
    // point (x, y) is the bottom left corner of a cell 11 wide and 26 high.
    const int bits = segmentPatterns[value & 31];
    ClockView& v = *dev_.view;
    auto paint = [&](int bit) { return (bits & bit) ? on : off; };
    int c = paint(0x01);
    v.fillRect(x + 2, y - 13, x + 8, y - 12, c);
    c = paint(0x02);
    v.fillRect(x, y - 23, x, y - 23, c);
    v.fillRect(x, y - 22, x + 1, y - 15, c);
    v.fillRect(x, y - 14, x, y - 14, c);
    c = paint(0x04);
    v.fillRect(x, y - 11, x, y - 11, c);
    v.fillRect(x, y - 10, x + 1, y - 3, c);
    v.fillRect(x, y - 2, x, y - 2, c);
    c = paint(0x08);
    v.fillRect(x + 1, y, x + 9, y, c);
    v.fillRect(x + 2, y - 1, x + 8, y - 1, c);
    c = paint(0x10);
    v.fillRect(x + 10, y - 11, x + 10, y - 11, c);
    v.fillRect(x + 9, y - 10, x + 10, y - 3, c);
    v.fillRect(x + 10, y - 2, x + 10, y - 2, c);
    c = paint(0x20);
    v.fillRect(x + 10, y - 23, x + 10, y - 23, c);
    v.fillRect(x + 9, y - 22, x + 10, y - 15, c);
    v.fillRect(x + 10, y - 14, x + 10, y - 14, c);
    c = paint(0x40);
    v.fillRect(x + 1, y - 25, x + 9, y - 25, c);
    v.fillRect(x + 2, y - 24, x + 8, y - 24, c);
}

}  // namespace kelpo
