// A keyboard key drawn as seen from above, with its label on the top face.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace kelpo {

// From x1 to x2 with its base line at baseY (about 20 pixels tall); colours: low byte the
// sides, high byte the top face. align 0 left, 1 centred, 2 right.
void drawKeyCap(Screen& s, int16_t x1, int16_t baseY, int16_t x2, int16_t colours,
                const char* label, int16_t align);

}  // namespace kelpo
