// The small window the number dialogs share (a time limit, the book's cut value, a move's
// score): a prompt with its number, and the buttons of numberDialog's zones at the line's end.
#pragma once

#include <cstdint>

#include "screen/windows.h"

namespace kelpo {

// border: the colour of the window's inner border. Null when it cannot be had.
BlockHandle openNumberDialog(Screen& s, int16_t border);
// The prompt, its number already in it, over the box it clears in colour `box`.
void drawNumberPrompt(Screen& s, const char* text, int16_t ink, int16_t box);

}  // namespace kelpo
