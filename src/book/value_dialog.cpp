/*
 * Lets the user step a value up and down until it is confirmed or cancelled, showing it again
 * before each step.
 */
#include "book/value_dialog.h"

namespace kelpo {

int editBookValue(ValueDialog& dialog, int value, int lower, int upper) {
    if (!dialog.open()) return value;
    int current = value;
    int result = value;
    for (;;) {
        dialog.show(current);
        const ValueStep step = dialog.nextStep();
        // At a limit no branch applies, so the unchanged value is simply shown again.
        if (step == ValueStep::Raise && current < upper)
            ++current;
        else if (step == ValueStep::Lower && current > lower)
            --current;
        else if (step == ValueStep::Confirm) {
            result = current;
            break;
        } else if (step == ValueStep::Cancel)
            break;
    }
    dialog.close();
    return result;
}

}  // namespace kelpo
