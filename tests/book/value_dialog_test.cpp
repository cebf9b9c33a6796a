/*
 * Drives editBookValue with a scripted dialog and checks the value it returns, the values it shows
 * and that it closes the dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/value_dialog.h"

namespace kelpo {
namespace {

// Plays a fixed list of steps and keeps what the dialog showed.
struct ScriptedDialog final : ValueDialog {
    explicit ScriptedDialog(std::vector<ValueStep> s, bool canOpen = true)
        : steps(std::move(s)), opens(canOpen) {}
    bool open() override { return opens; }
    void show(int value) override { shown.push_back(value); }
    // Asking for more steps than the script has makes at() throw, so an editor that fails to stop
    // fails the test instead of looping.
    ValueStep nextStep() override { return steps.at(next++); }
    void close() override { closed = true; }
    std::vector<ValueStep> steps;
    bool opens;
    std::size_t next = 0;
    std::vector<int> shown;
    bool closed = false;
};

TEST(EditBookValueTest, StepsWithinBoundsConfirmsAndCancels) {
    using enum ValueStep;
    // The first two cases run into the bounds: 128 goes to 129, then 130, and the third Raise
    // changes nothing. Cancel gives back the starting 35, not 36.
    struct Case {
        int start;
        std::vector<ValueStep> steps;
        int expected;
    } cases[] = {
        {128, {Raise, Raise, Raise, Confirm}, 130},
        {-129, {Lower, Lower, Lower, Confirm}, -130},
        {35, {Raise, Cancel}, 35},
        {35, {Lower, Lower, Raise, Confirm}, 34},
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog(c.steps);
        EXPECT_EQ(editBookValue(dialog, c.start, CUT_VALUE_LOWER, CUT_VALUE_UPPER), c.expected);
        EXPECT_EQ(dialog.next, c.steps.size());
        EXPECT_TRUE(dialog.closed);
    }
    ScriptedDialog dialog({Raise, Confirm});
    editBookValue(dialog, 5, CUT_VALUE_LOWER, CUT_VALUE_UPPER);
    // The starting value is shown before any step, and Confirm shows nothing more.
    EXPECT_EQ(dialog.shown, (std::vector<int>{5, 6}));

    // When open() fails the value comes back unchanged; with an empty script, any request for a
    // step would throw.
    ScriptedDialog closedWindow({}, false);
    EXPECT_EQ(editBookValue(closedWindow, -7, SCORE_LOWER, SCORE_UPPER), -7);
}

}  // namespace
}  // namespace kelpo
