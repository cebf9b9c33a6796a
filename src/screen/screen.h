// The 640 x 480, 16-colour screen: its devices, palette, plane-wise byte access and the drawing
// primitives every other routine builds on.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelpo {

class HelpHandler;

// What the screen and input routines work on: the devices of the machine plus the little state
// the mouse driver kept for us (presence and the hide counter).
struct Screen {
    explicit Screen(Platform& machine) : platform(machine) {}

    Platform& platform;
    HelpHandler* help = nullptr;  // right clicks on buttons go here; none waits for the release

    bool mousePresent = false;
    int pointerHidden = 1;  // 0 = shown; the driver starts with the pointer hidden
};

// True once a script ended or a signal came: a dialog waiting for an answer gives up.
inline bool quitting(const Screen& s) {
    return s.platform.quitting();
}

// The program's sixteen colours, 8 bits per component.
extern const std::array<Rgb, 16> standardPalette;

void setGraphicsMode(Screen& s);
void setTextMode(Screen& s);
// Loads 16 triples of 8-bit components into the display (the DAC keeps 6 bits of each).
void loadPalette(Screen& s, const std::array<Rgb, 16>& colours);

void fillRect(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void putPixel(Screen& s, int16_t x, int16_t y, int16_t colour);
void fillDisc(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour);
void drawPlus(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour);
void drawCross(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour);
void ditherRect(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void darkenRow(Screen& s, int16_t y, uint8_t mask);

// The colour index of one pixel, 0 outside the screen.
int pixelAt(const Screen& s, int x, int y);

}  // namespace kelpo
