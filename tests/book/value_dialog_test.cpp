#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/value_dialog.h"

namespace kelpo {
namespace {

// Plays a fixed list of command codes and keeps what the dialog showed.
struct ScriptedDialog final : ValueDialog {
    explicit ScriptedDialog(std::vector<int> c, bool canOpen = true)
        : codes(std::move(c)), opens(canOpen) {}
    bool open() override { return opens; }
    void show(int value) override { shown.push_back(value); }
    int nextCommand(const ValueButtons&) override { return codes.at(next++); }
    void close() override { closed = true; }
    std::vector<int> codes;
    bool opens;
    std::size_t next = 0;
    std::vector<int> shown;
    bool closed = false;
};

TEST(EditBookValueTest, StepsWithinBoundsConfirmsAndCancels) {
    const ValueButtons& b = CUT_VALUE_BUTTONS;
    struct Case {
        int start;
        std::vector<int> codes;
        int expected;
    } cases[] = {
        {128, {b.raise, b.raise, b.raise, b.confirm}, 130},
        {-129, {b.lower, b.lower, b.lower, b.confirm}, -130},
        {35, {b.raise, b.cancel}, 35},
        {35, {b.lower, 9999}, 35},                  // any code above confirm cancels
        {35, {100, 4101, b.raise, b.confirm}, 36},  // other codes are ignored
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog(c.codes);
        EXPECT_EQ(editBookValue(dialog, c.start, CUT_VALUE_LOWER, CUT_VALUE_UPPER, b), c.expected);
        EXPECT_EQ(dialog.next, c.codes.size());
        EXPECT_TRUE(dialog.closed);
    }
    ScriptedDialog dialog({b.raise, b.confirm});
    editBookValue(dialog, 5, CUT_VALUE_LOWER, CUT_VALUE_UPPER, b);
    EXPECT_EQ(dialog.shown, (std::vector<int>{5, 6}));

    ScriptedDialog closedWindow({}, false);
    EXPECT_EQ(editBookValue(closedWindow, -7, SCORE_LOWER, SCORE_UPPER, SCORE_BUTTONS), -7);
}

}  // namespace
}  // namespace kelpo
