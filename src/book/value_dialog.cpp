#include "book/value_dialog.h"

#include <cstdio>

namespace kelpo {

std::string formatValuePrompt(std::string_view prompt, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%+4d", value);
    std::string out(prompt);
    const std::size_t at = out.find("%+4d");
    if (at == std::string::npos) return out + digits;
    return out.replace(at, 4, digits);
}

int editBookValue(ValueDialog& dialog, std::string_view prompt, int value, int lower, int upper,
                  const ValueButtons& buttons) {
    if (!dialog.open()) return value;
    int current = value;
    int result = value;
    for (;;) {
        dialog.show(formatValuePrompt(prompt, current));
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
