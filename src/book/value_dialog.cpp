#include "book/value_dialog.h"

namespace kelpo {

int editBookValue(ValueDialog& dialog, int value, int lower, int upper,
                  const ValueButtons& buttons) {
    if (!dialog.open()) return value;
    int current = value;
    int result = value;
    for (;;) {
        dialog.show(current);
        const int code = dialog.nextCommand(buttons);
        if (code == buttons.raise && current < upper)
            ++current;
        else if (code == buttons.lower && current > lower)
            --current;
        else if (code == buttons.confirm) {
            result = current;
            break;
        } else if (code > buttons.confirm)
            break;
    }
    dialog.close();
    return result;
}

}  // namespace kelpo
