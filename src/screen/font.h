// The program's proportional bitmap font and the one routine that draws text with it.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace kelpo {

// A one-pixel blank: fine spacing, and room for the language switch to write a longer text.
constexpr uint8_t THIN_SPACE = 0x89;

constexpr int GLYPH_BYTES = 9;
// Per byte value: the advance width, then eight rows top to bottom, bit 7 the leftmost pixel.
// Generated at build time from the glyph drawings in data/font.
extern const uint8_t fontGlyphs[256][GLYPH_BYTES];

// y is the bottom row of the line (glyph row 7). align 0 left from x, 1 centred on x, any other
// value right-aligned ending on x. field -1 for none, else width * 16 + background colour.
void drawText(Screen& s, const char* text, int16_t x, int16_t y, int16_t align, int16_t colour,
              int16_t field);

// The sum of the advances of the bytes of a text.
int textWidth(const char* text);

}  // namespace kelpo
