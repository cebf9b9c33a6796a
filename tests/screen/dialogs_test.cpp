/*
 * Runs the yes/no question and the time limit editor against in-memory devices, with the input
 * scripted as key codes or mouse states before the dialog is called. While a dialog waits, the
 * platform's pump advances the tick counter. The checks look at the answer or the stored clock
 * limit, at the keys left in the queue, and at the pixels before and after. In the time limit
 * tests 328 raises the value, 336 lowers it, 13 stores it and 27 leaves it alone; a minute is 1092
 * ticks.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "fakes.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/text_pool.h"
#include "screen/time_limit_dialog.h"
#include "screen/windows.h"
#include "screen/yes_no_dialog.h"

namespace kelpo {
namespace {

using test::FakeMachine;

struct Dialog : ::testing::Test {
    FakeMachine m;
    // The clocks are given the address of m's tick counter, so m has to stay declared before them:
    // members are built in this order and destroyed in reverse.
    GameClocks clocks{ClockDevices{&m.ticks}};
    void SetUp() override {
        mouseReset(m.screen);
        showMouse(m.screen);
    }
    void keys(std::initializer_list<int> k) { m.keyboard.keys.insert(m.keyboard.keys.end(), k); }
};

TEST_F(Dialog, YesNoAnswersByKeyAndRestoresTheScreen) {
    m.clear(6);
    const auto before = m.snapshot();
    struct Case {
        int key, answer;
    };
    for (const Case& c : {Case{27, 0}, Case{'s', 1}, Case{'S', 1}, Case{'n', 0}, Case{'N', 0}}) {
        // 'x' is no answer and must be read and dropped; the empty queue afterwards proves that
        // both keys were consumed.
        keys({'x', c.key});
        EXPECT_EQ(askYesNo(m.screen, "Chiudo il programma ?"), c.answer) << c.key;
        EXPECT_TRUE(m.keyboard.keys.empty());
        EXPECT_EQ(m.snapshot(), before);
    }
    // The hide count is back at 0 only if the five questions showed the pointer as often as they
    // hid it.
    EXPECT_EQ(m.screen.pointerHidden, 0);
}

TEST_F(Dialog, YesNoKeysFollowTranslatedLabels) {
    // The text pool is shared by the whole program, so both labels are copied here and written
    // back at the end. EXPECT lets the test run on after a failure, which keeps that restoring
    // step reached; ASSERT would skip it.
    const std::string yes(poolText(Text::Yes)), no(poolText(Text::No));
    auto write = [](Text id, const std::string& text) {
        std::copy(text.begin(), text.end(), textPoolBytes().begin() + long(poolOffset(id)));
        textPoolBytes()[poolOffset(id) + text.size()] = 0;
    };
    write(Text::Yes, "Yes");
    write(Text::No, "No");
    // 's' answered yes under the original label and must now be ignored, while 'y' matches the
    // capital of "Yes".
    keys({'s', 'y'});
    EXPECT_EQ(askYesNo(m.screen, "Quit ?"), 1);
    EXPECT_TRUE(m.keyboard.keys.empty());
    write(Text::No, "Ko");
    keys({'n', 'K'});
    EXPECT_EQ(askYesNo(m.screen, "Quit ?"), 0);
    EXPECT_TRUE(m.keyboard.keys.empty());
    write(Text::Yes, yes);
    write(Text::No, no);
}

TEST_F(Dialog, YesNoByClickOnTheButton) {
    m.mouse.states = {{350, 285, 1}, {350, 285, 0}};
    EXPECT_EQ(askYesNo(m.screen, "Eliminare il RAMO ?"), 1);
}

TEST_F(Dialog, WithoutWindowNothingIsAskedOrChanged) {
    // The destructor puts the limit back to -1 when the test ends, so later tests can open windows
    // again.
    struct Memory {
        Memory() { setBlockMemoryLimit(0); }
        ~Memory() { setBlockMemoryLimit(-1); }
    } none;
    const auto before = m.snapshot();
    keys({'s'});
    EXPECT_EQ(askYesNo(m.screen, "Eliminare il RAMO ?"), 0);
    clocks.setClockLimit(1, 5460);
    keys({328, 13});
    editTimeLimit(m.screen, clocks, 1);
    EXPECT_EQ(clocks.clockLimit(1), 5460);
    EXPECT_EQ(m.snapshot(), before);
    EXPECT_EQ(m.keyboard.keys.size(), 3u);  // no key was read
}

TEST_F(Dialog, ClosingTheProgramAnswersNo) {
    m.platform.quit = true;
    keys({'s'});
    EXPECT_EQ(askYesNo(m.screen, "Il file gi\x85 esiste ! Riscrivo ?"), 0);
    clocks.setClockLimit(1, 5460);
    keys({328, 13});
    editTimeLimit(m.screen, clocks, 1);
    EXPECT_EQ(clocks.clockLimit(1), 5460);
}

// The dialog's line as it should read, drawn on a screen of its own.
bool showsMinutes(FakeMachine& m, int side, int minutes) {
    FakeMachine expected;
    char text[64];
    std::snprintf(
        text, sizeof text,
        side == 1 ? "Massimo tempo NERO : %2d minuti" : "Massimo tempo BIANCO : %2d minuti",
        minutes);
    drawText(expected.screen, text, 120, 290, 0, side == 1 ? 0 : 15,
             side == 1 ? 220 * 16 + 7 : 220 * 16 + 9);
    // The field is 220 wide and 8 rows high with its bottom row at y = 290, hence x 120 to 339 and
    // y 283 to 290.
    for (int y = 283; y <= 290; ++y)
        for (int x = 120; x < 340; ++x)
            if (m.at(x, y) != expected.at(x, y)) return false;
    return true;
}

TEST_F(Dialog, TimeLimitStepsWithinItsRange) {
    clocks.setClockLimit(1, 5460);
    keys({13});
    editTimeLimit(m.screen, clocks, 1);
    EXPECT_EQ(clocks.clockLimit(1), 5460);
    // From 5 minutes, 100 steps up would give 105; the value must stop at 99.
    for (int i = 0; i < 100; ++i) keys({328});
    keys({13});
    editTimeLimit(m.screen, clocks, 1);
    EXPECT_EQ(clocks.clockLimit(1), 99 * 1092);
    EXPECT_EQ(clocks.clockRemaining(1), 99 * 1092);
    // Two steps down reach 97, but leaving with 27 discards them and 99 minutes stay stored.
    keys({336, 336, 27});
    editTimeLimit(m.screen, clocks, 1);
    EXPECT_EQ(clocks.clockLimit(1), 99 * 1092);
    EXPECT_TRUE(m.keyboard.keys.empty());
}

// Looks at the dialog's line while the last key still waits to be read.
struct LineProbe {
    FakeMachine* m;
    int side = 1, minutes = 0;
    bool seen = false;
    void pump() {
        // This pump replaces the machine's default one, so it has to advance the ticks itself or
        // timed waits would not end.
        m->ticks.advance(1);
        // With one key left, the earlier keys have been taken. A match is kept in seen, because
        // the line may not be redrawn yet at the first look.
        if (m->keyboard.keys.size() == 1 && !seen) seen = showsMinutes(*m, side, minutes);
    }
};

TEST_F(Dialog, TimeLimitShowsWholeMinutes) {
    m.clear(6);
    const auto before = m.snapshot();
    LineProbe probe{&m};
    m.platform.pump = [&probe] { probe.pump(); };
    struct Case {
        int side, limit;
        std::initializer_list<int> keys;
        int shown, stored;
    };
    const Case cases[] = {
        {2, 5460, {'x', 27}, 5, 5460},
        {1, 5460, {328, 328, 13}, 7, 7 * 1092},
        {2, 1000, {336, 336, 27}, 0, 1000},  // truncated; Down stops at 1, so 0 stays
        {2, 1000, {328, 13}, 1, 1092},
        // Enter on the 0 of a limit under a minute keeps it: 0 is no choice of the dialog.
        {2, 1000, {'x', 13}, 0, 1000},
    };
    for (const Case& c : cases) {
        clocks.setClockLimit(c.side, c.limit);
        probe.side = c.side;
        probe.minutes = c.shown;
        probe.seen = false;
        keys(c.keys);
        editTimeLimit(m.screen, clocks, c.side);
        EXPECT_TRUE(probe.seen) << c.limit << " shows " << c.shown;
        EXPECT_EQ(clocks.clockLimit(c.side), c.stored) << c.limit;
        EXPECT_EQ(m.snapshot(), before);
    }
}

}  // namespace
}  // namespace kelpo
