/*
 * Keeps the number window and its prompt at fixed screen coordinates, so moving one means moving
 * both.
 */
#include "screen/number_dialog.h"

#include "screen/font.h"

namespace kelpo {

BlockHandle openNumberDialog(Screen& s, int16_t border) {
    return openWindow(s, 105, 273, 430, 300, 13, 5, border, 5);
}

void drawNumberPrompt(Screen& s, const char* text, int16_t ink, int16_t box) {
    drawText(s, text, 120, 290, 0, ink, int16_t(220 * 16 + box));
}

}  // namespace kelpo
