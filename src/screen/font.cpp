/*
 * Draws one line of text pixel by pixel from the glyph table. drawText first measures how many
 * bytes fit, then places text and field by the alignment, and last paints the field and the glyphs
 * over it. A null text only clears the field.
 */
#include "screen/font.h"

#include "screen/input_devices.h"

namespace kelpo {

namespace {
constexpr int MAX_TEXT_BYTES = 129;

void drawGlyph(Screen& s, uint8_t c, int tx, int top, int colour) {
    const uint8_t* glyph = fontGlyphs[c];
    for (int row = 0; row < 8; ++row) {
        const uint8_t bits = glyph[1 + row];
        for (int col = 0; col < 8; ++col)
            if (bits & (0x80 >> col))
                putPixel(s, int16_t(tx + col), int16_t(top + row), int16_t(colour));
    }
}
}  // namespace

int textWidth(const char* text) {
    int w = 0;
    for (const char* p = text; p && *p; ++p) w += fontGlyphs[uint8_t(*p)][0];
    return w;
}

void drawText(Screen& s, const char* text, int16_t x, int16_t y, int16_t align, int16_t colour,
              int16_t field) {
    const bool hasField = field != -1;
    // A field of 36 * 16 + 2 = 578 gives a limit of 36 and background 2. Read as signed, widths
    // from 2048 up would turn negative.
    const int limit = hasField ? uint16_t(field) / 16 : SCREEN_WIDTH;
    const int16_t background = int16_t(field & 15);

    int taken = 0, w = 0;
    while (taken < MAX_TEXT_BYTES && text && text[taken] != 0) {
        const int advance = fontGlyphs[uint8_t(text[taken])][0];
        // The text ends before the first glyph that does not fit. One extra column is let through:
        // with a limit of 36 the advances may add up to 37.
        if (w + advance > limit + 1) break;
        w += advance;
        ++taken;
    }

    int16_t fx, tx;
    if (align == 0) {
        fx = x;
        tx = x;
    } else if (align == 1) {
        fx = int16_t(x - (limit >> 1));
        tx = int16_t(x - w / 2);
    } else {
        fx = int16_t(x - limit + 1);
        // With w - 1 the last advance column falls on x itself.
        tx = int16_t(x - (w - 1));
    }

    const PointerHidden hidden(s);
    if (hasField) fillRect(s, fx, int16_t(y - 7), int16_t(fx + limit - 1), y, background);
    for (int i = 0; i < taken; ++i) {
        const uint8_t c = uint8_t(text[i]);
        drawGlyph(s, c, tx, y - 7, colour);
        tx = int16_t(tx + fontGlyphs[c][0]);
    }
}

}  // namespace kelpo
