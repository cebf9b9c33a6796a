/*
 * Checks GameClocks against fakes for the keyboard, mouse, speaker and view, on virtual ticks that
 * the tests advance. The fixture's after() jumps the time once and then calls clockTick() once, so
 * each test decides how many ticks a charge sees. The fake view keeps the last colour of each
 * pixel, and the drawing tests read whole digits back from it as segment patterns. Budget, Esc and
 * mouse stops all meet in the one stopRequest field, which the tests clear by hand between cases.
 */
#include "devices/game_clocks.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <tuple>
#include <vector>

namespace kelpo {
namespace {

constexpr int BLACK = 1, WHITE = 2;

class FakeKeyboard final : public Keyboard {
  public:
    bool keyPending() override { return !keys.empty(); }
    int readKey() override {
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    int heldModifier() override { return 0; }
    std::deque<int> keys;
};

class FakeMouse final : public Mouse {
  public:
    bool present() override { return isPresent; }
    MouseState state() override { return s; }
    void setPointerVisible(bool) override {}
    bool isPresent = true;
    // Off the key cap with no button down, so a poll finds nothing in the mouse until a test
    // changes it.
    MouseState s{-1, -1, 0};
};

class FakeSpeaker final : public Speaker {
  public:
    void tone(int divisor, int ms) override { tones.push_back({divisor, ms}); }
    std::vector<std::pair<int, int>> tones;
};

// Remembers the colour of every pixel painted.
class FakeClockView final : public ClockView {
  public:
    void fillRect(int x1, int y1, int x2, int y2, int colour) override {
        ++rects;
        // Both corners are painted, as both are part of the key cap in onStopKey().
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) pixels[{x, y}] = colour;
    }
    void hidePointer() override { ++hides; }
    void showPointer() override { ++shows; }
    bool onStopKey(int x, int y) const override {
        return x >= keyCap[0] && x <= keyCap[2] && y >= keyCap[1] && y <= keyCap[3];
    }
    int keyCap[4] = {200, 408, 247, 426};  // where the screen would draw it
    // The segment pattern a digit at (x, y) shows, read from one pixel of each segment.
    int pattern(int x, int y, int on) {
        // (x, y) is the digit's bottom left corner and y grows downwards. The order gives the
        // bits: middle is bit 0, then upper left, lower left, bottom, lower right, upper right,
        // and top as bit 6. It must agree with segmentPatterns, which the results are compared
        // with.
        const int probes[7][2] = {{x + 5, y - 13}, {x, y - 18},      {x, y - 6},     {x + 5, y},
                                  {x + 10, y - 6}, {x + 10, y - 18}, {x + 5, y - 25}};
        int bits = 0;
        // at() throws for a pixel never painted, so a digit that was not drawn fails the test
        // instead of passing for a blank one.
        for (int i = 0; i < 7; ++i)
            if (pixels.at({probes[i][0], probes[i][1]}) == on) bits |= 1 << i;
        return bits;
    }
    std::map<std::pair<int, int>, int> pixels;
    int rects = 0, hides = 0, shows = 0;
};

class Clocks : public ::testing::Test {
  protected:
    // The limits come first because resetClocks() refills the remaining times from them. 5460
    // ticks are five minutes of 1092.
    Clocks() {
        clocks.setClockLimit(BLACK, 5460);
        clocks.setClockLimit(WHITE, 5460);
        clocks.resetClocks();
    }
    // One jump and one tick: after(500) is a single interval of 500, not many small ones.
    void after(int32_t dt) {
        ticks.advance(dt);
        clocks.clockTick();
    }
    VirtualTicks ticks;
    FakeKeyboard keyboard;
    FakeMouse mouse;
    FakeSpeaker speaker;
    FakeClockView view;
    int16_t sound = 1;
    // Declared last, since it takes the addresses of the members above. Passing the address of
    // sound lets a test switch it off midway.
    GameClocks clocks{ClockDevices{&ticks, &keyboard, &mouse, &speaker, &view, &sound}};
};

TEST_F(Clocks, ChargesTheRunningSideOnlyAfterMoreThan18Ticks) {
    clocks.setRunningClock(0);
    after(500);
    EXPECT_EQ(clocks.clockRemaining(BLACK), 5460);
    EXPECT_EQ(clocks.clockRemaining(WHITE), 5460);
    EXPECT_EQ(clocks.remaining[0], 0);

    // The 500 idle ticks must not fall on white now: the next 18 alone are still too few for a
    // charge.
    clocks.setRunningClock(WHITE);
    after(18);  // not yet due
    EXPECT_EQ(clocks.clockRemaining(WHITE), 5460);
    after(1);  // 19 since the last charge: the whole interval is charged
    EXPECT_EQ(clocks.clockRemaining(WHITE), 5460 - 19);
    EXPECT_EQ(clocks.clockRemaining(BLACK), 5460);
    EXPECT_EQ(clocks.lastAccounted, ticks.now());
}

TEST_F(Clocks, RunOutBeepsOnceAndOnlyWithSound) {
    clocks.setRunningClock(BLACK);
    clocks.setClockRemaining(BLACK, 10);
    after(19);
    // 19 ticks are charged against 10, and the time stops at 0 instead of going to -9.
    EXPECT_EQ(clocks.clockRemaining(BLACK), 0);
    ASSERT_EQ(speaker.tones.size(), 12u);
    EXPECT_EQ(speaker.tones.front(), std::make_pair(20000, 156));
    EXPECT_EQ(speaker.tones.back(), std::make_pair(31000, 242));
    after(100);
    EXPECT_EQ(clocks.clockRemaining(BLACK), 0);
    EXPECT_EQ(speaker.tones.size(), 12u);

    // White runs out as well, but with sound off the count stays at black's 12 tones.
    sound = 0;
    clocks.setClockRemaining(WHITE, 5);
    clocks.setRunningClock(WHITE);
    after(30);
    EXPECT_EQ(clocks.clockRemaining(WHITE), 0);
    EXPECT_EQ(speaker.tones.size(), 12u);
}

TEST_F(Clocks, SearchBudgetRaisesStopOnTheTickThatSpendsIt) {
    EXPECT_EQ(clocks.budgetLeftPercent(), 0);  // no budget
    clocks.setSearchBudget(100);
    EXPECT_EQ(clocks.budgetLeftPercent(), 100);
    clocks.setSearchTiming(true);
    after(60);
    EXPECT_EQ(clocks.stopRequest, 0);
    EXPECT_EQ(clocks.budgetLeftPercent(), 40);
    after(39);
    EXPECT_EQ(clocks.stopRequest, 0);
    after(1);  // not due: 1 tick since the last charge
    after(19);
    // 60 and 39 were charged, which left the budget at 99 of 100. The single tick was held back
    // and joins the next 19, so the charge is 20 and the total 119, or 19 percent over.
    EXPECT_EQ(clocks.searchElapsed, 119);
    EXPECT_EQ(clocks.stopRequest, STOP_BUDGET);
    EXPECT_EQ(clocks.budgetLeftPercent(), -19);
    clocks.setSearchTiming(false);
    EXPECT_EQ(clocks.searchTimingOn, 0);
}

TEST_F(Clocks, SearchTimeWrapsAfter1000MinutesWithoutStopping) {
    // Far more than the test spends, so a stop could not come from the budget.
    clocks.setSearchBudget(20000000);
    clocks.setSearchTiming(true);
    // 10 ticks short of the wrap, 30 more leave 20: the excess is carried over, not dropped.
    clocks.searchElapsed = SEARCH_TIME_WRAP - 10;
    after(30);
    EXPECT_EQ(clocks.searchElapsed, 20);
    EXPECT_EQ(clocks.stopRequest, 0);
    // 999:59 on the display before the wrap, 0:00 after it: leading digits blank.
    clocks.searchElapsed = 0;
    // searchElapsed is written directly here, so the display has to be marked out of date by hand.
    clocks.redrawSearchTime = 1;
    clocks.drawClocks();
    EXPECT_EQ(view.pattern(526, 219, 14), 0x00);
    EXPECT_EQ(view.pattern(544, 219, 14), 0x00);
    EXPECT_EQ(view.pattern(562, 219, 14), segmentPatterns[0]);
    // A second is 91/5 = 18.2 ticks. 59999 seconds make 1091981.8, which the integer division cuts
    // to 1091981, still in second 59998; the added 1 reaches 999:59.
    clocks.searchElapsed = (999 * 60 + 59) * 91 / 5 + 1;
    clocks.redrawSearchTime = 1;
    clocks.drawClocks();
    EXPECT_EQ(view.pattern(526, 219, 14), segmentPatterns[9]);
    EXPECT_EQ(view.pattern(608, 219, 14), segmentPatterns[9]);
}

TEST_F(Clocks, PollsForInterruptOnlyInsideTheWindowOfATimedSearch) {
    struct Case {
        int key;
        MouseState mouse;
        bool present;
        int16_t stop;
        bool swallowed;
    };
    const Case cases[] = {
        {'a', {-1, -1, 0}, true, 0, true},  // another key is lost
        {KEY_ESC, {-1, -1, 0}, true, STOP_USER, true},
        {0, {200, 408, 1}, true, STOP_USER, false},  // corners of the view's key cap
        {0, {247, 426, 1}, true, STOP_USER, false},
        {0, {248, 420, 1}, true, 0, false},  // just outside
        {0, {220, 407, 1}, true, 0, false},
        {0, {220, 420, 2}, true, 0, false},   // right button
        {0, {220, 420, 1}, false, 0, false},  // no mouse driver
    };
    for (const Case& c : cases) {
        clocks.setSearchBudget(20000000);
        clocks.setSearchTiming(true);
        clocks.stopRequest = 0;
        keyboard.keys.clear();
        if (c.key) keyboard.keys.push_back(c.key);
        mouse.s = c.mouse;
        mouse.isPresent = c.present;
        after(4);  // not yet in the window
        // After 4 ticks a waiting key must still be in the queue; the fifth tick opens the window
        // and the poll takes it, whether or not it stops the search.
        EXPECT_EQ(keyboard.keys.empty(), c.key == 0);
        after(1);
        EXPECT_EQ(clocks.stopRequest, c.stop) << c.key << " " << c.mouse.x << "," << c.mouse.y;
        EXPECT_TRUE(keyboard.keys.empty());
        // With the 5 ticks before, this makes 25, more than 18, so a charge falls due and the next
        // case starts from a closed window.
        after(20);  // the charge resets the window
    }
    clocks.setSearchTiming(false);
    clocks.stopRequest = 0;
    keyboard.keys.push_back(KEY_ESC);
    after(5);
    EXPECT_EQ(clocks.stopRequest, 0);  // no search timed: no poll
    EXPECT_EQ(keyboard.keys.size(), 1u);
}

TEST_F(Clocks, ClockDigitsWithTheMinuteDigitLookedUpModulo32) {
    // The first digit is the tens of minutes: 100 minutes look up entry 10, 160 look up 16, which
    // is blank, and 320 look up 32, which wraps round to entry 0.
    const std::tuple<int32_t, int, int> cases[] = {
        {100 * TICKS_PER_MINUTE, segmentPatterns[10], segmentPatterns[0]},  // A0:00
        {160 * TICKS_PER_MINUTE, 0x00, segmentPatterns[0]},                 // blank
        {320 * TICKS_PER_MINUTE, segmentPatterns[0], segmentPatterns[0]},
        {5460, segmentPatterns[0], segmentPatterns[5]},  // 05:00
    };
    for (auto [t, first, second] : cases) {
        clocks.setClockRemaining(BLACK, t);
        EXPECT_EQ(view.pattern(87, 472, 0), first) << t;
        EXPECT_EQ(view.pattern(105, 472, 0), second) << t;
    }
    // 91 * 3 = 273 ticks are 15 seconds at 18.2 a second. The digits read below are the minute's
    // units and the two of the seconds.
    clocks.setClockRemaining(WHITE, 1092 + 91 * 3);  // 1:15
    EXPECT_EQ(view.pattern(263, 472, 15), segmentPatterns[1]);
    EXPECT_EQ(view.pattern(291, 472, 15), segmentPatterns[1]);
    EXPECT_EQ(view.pattern(309, 472, 15), segmentPatterns[5]);
    EXPECT_EQ(view.pixels.at({291, 472 - 18}), 9);  // an unlit segment in the off colour
}

TEST_F(Clocks, DrawsOnlyWhatIsOutOfDateWithThePointerHidden) {
    const int rects = view.rects, hides = view.hides;
    clocks.drawClocks();
    EXPECT_EQ(view.rects, rects);
    EXPECT_EQ(view.hides, hides);
    clocks.setClockRemaining(WHITE, 50);
    // setClockRemaining() draws by itself. The unlit segments are painted too, so the count of 17
    // rectangles a digit does not depend on the time shown.
    EXPECT_EQ(view.rects - rects, 4 * 17);  // four digits, every segment painted
    EXPECT_EQ(view.hides, view.shows);
    EXPECT_EQ(clocks.redrawClock[WHITE], 0);
}

TEST_F(Clocks, SearchClockAdapterSharesTheStopRequest) {
    GameClocksSearchClock sc(clocks);
    clocks.setSearchBudget(20);
    clocks.setSearchTiming(true);
    // 25 ticks are over the threshold of 18 and over the budget of 20, so one tick() both charges
    // them and raises the stop.
    ticks.advance(25);
    sc.tick();
    EXPECT_EQ(sc.stopRequest(), STOP_BUDGET);
    EXPECT_LT(sc.budgetLeftPercent(), 0);
    sc.clearStopRequest();
    EXPECT_EQ(clocks.stopRequest, 0);
}

}  // namespace
}  // namespace kelpo
