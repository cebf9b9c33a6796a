/*
 * Draws a key from the base up with one-pixel lines and filled rectangles: the black base frame,
 * five layers that narrow as they rise, then the top face with its label.
 */
#include "screen/key_cap.h"

#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {
void line(Screen& s, int x1, int y1, int x2, int y2, int16_t colour) {
    fillRect(s, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), colour);
}
}  // namespace

void drawKeyCap(Screen& s, int16_t x1, int16_t baseY, int16_t x2, int16_t colours,
                const char* label, int16_t align) {
    const int16_t side = int16_t(colours & 0xFF), top = int16_t((colours >> 8) & 0xFF);
    PointerHidden hidden(s);
    line(s, x1, baseY, x2, baseY, 0);
    line(s, x1, baseY - 13, x1, baseY, 0);
    line(s, x2, baseY - 13, x2, baseY, 0);
    // The sides slope inward and upward, one layer a row.
    for (int k = 1; k <= 5; ++k) {
        const int y = baseY - k, left = x1 + k, right = x2 - k;
        line(s, left, y - 13, left, y, 0);
        line(s, right, y - 13, right, y, 0);
        line(s, left + 1, y, right - 1, y, side);
        // Paints over the black column except its two end pixels; over the five layers those ends
        // form the slanted outline.
        line(s, left, y - 12, left, y - 1, side);
        line(s, right, y - 12, right, y - 1, side);
    }
    // With baseY 100 the face's frame covers rows 81 to 94 and its fill rows 82 to 93.
    line(s, x1 + 6, baseY - 19, x2 - 6, baseY - 6, 0);
    line(s, x1 + 7, baseY - 18, x2 - 7, baseY - 7, top);
    const int16_t labelY = int16_t(baseY - 9);
    if (align == 0)
        drawText(s, label, int16_t(x1 + 12), labelY, 0, 0, -1);
    else if (align == 1)
        drawText(s, label, int16_t((x1 + x2) / 2), labelY, 1, 0, -1);
    else
        drawText(s, label, int16_t(x2 - 12), labelY, 2, 0, -1);
}

}  // namespace kelpo
