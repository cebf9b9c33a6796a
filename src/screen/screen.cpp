/*
 * Draws straight into the video memory, which holds one byte per pixel, row after row, each a
 * colour index from 0 to 15. The shape routines break their figures into rectangles and pixels
 * that end in fillRect, where clipping, colour masking and the dirty mark happen, so they do no
 * bounds checks of their own. Mode set, palette load and row darkening go to the video directly.
 * Without a video device the calls draw nothing.
 */
#include "screen/screen.h"

#include <cstring>
#include <utility>

namespace kelpo {

const std::array<Rgb, 16> standardPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x73},
    {0x00, 0xAF, 0x00},
    {0x3B, 0xA3, 0xA7},
    {0xCF, 0x4B, 0x3F},
    {0xC7, 0x00, 0xA3},
    {0xDB, 0x8B, 0x3F},
    {0xAF, 0xAF, 0xAF},
    {0x5B, 0x5B, 0x5B},
    {0x87, 0x87, 0x87},
    {0x00, 0xDB, 0x00},
    {0x00, 0xD3, 0xFF},
    {0xFF, 0x73, 0x5F},
    {0xFF, 0x73, 0xDF},
    {0xFF, 0xFF, 0x2F},
    {0xFF, 0xFF, 0xFF},
}};

void setGraphicsMode(Screen& s) {
    Video* video = s.platform.video();
    if (!video) return;
    // The mode set clears the screen memory; the palette comes with the start-up picture.
    video->setMode(true);
    std::memset(video->pixels(), 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    video->markDirty();
}

void setTextMode(Screen& s) {
    Video* video = s.platform.video();
    if (video) video->setMode(false);
}

// Components are cut to the six bits the DAC keeps: 0xAF (175) is stored as 43. Pixels hold
// indices, so what is already drawn changes colour without being redrawn.
void loadPalette(Screen& s, const std::array<Rgb, 16>& colours) {
    Video* video = s.platform.video();
    if (!video) return;
    auto& dac = video->palette();
    for (size_t k = 0; k < 16; ++k)
        dac[k] = {uint8_t(colours[k].r >> 2), uint8_t(colours[k].g >> 2),
                  uint8_t(colours[k].b >> 2)};
    video->markDirty();
}

int pixelAt(const Screen& s, int x, int y) {
    Video* video = s.platform.video();
    if (!video || x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return 0;
    return video->pixels()[y * SCREEN_WIDTH + x];
}

void fillRect(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    Video* video = s.platform.video();
    if (!video) return;
    // Corners are ordered as unsigned numbers, so a negative coordinate lies far to the right
    // or below; whatever falls off the screen is dropped rather than written past the memory.
    uint16_t ax = uint16_t(x1), bx = uint16_t(x2), ay = uint16_t(y1), by = uint16_t(y2);
    // An edge from -5 to 20 becomes 65531 and 20, is swapped, and paints columns 20 to 639. A
    // caller that wants the part from 0 to 20 must clip the left side itself.
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    if (ax >= SCREEN_WIDTH || ay >= SCREEN_HEIGHT) return;
    if (bx >= SCREEN_WIDTH) bx = SCREEN_WIDTH - 1;
    if (by >= SCREEN_HEIGHT) by = SCREEN_HEIGHT - 1;
    uint8_t* pixels = video->pixels();
    const uint8_t value = uint8_t(colour & 15);
    for (int y = ay; y <= by; ++y)
        std::memset(pixels + y * SCREEN_WIDTH + ax, value, size_t(bx - ax + 1));
    video->markDirty();
}

void putPixel(Screen& s, int16_t x, int16_t y, int16_t colour) {
    fillRect(s, x, y, x, y, colour);
}

namespace {
// sqrt(D) rounded half up: n is the smallest integer with n * n > 4 * D, by a sum of odd numbers.
int16_t halfWidth(int16_t r, int16_t dy) {
    // The first n odd numbers add up to n * n. With r = 5 and dy = 3, d is 16 and the limit 64;
    // the sum passes it at 81, so n = 9 and the result is 4. dy must not exceed r, or the unsigned
    // difference wraps to a large value.
    const uint16_t d = uint16_t(uint16_t(r * r) - uint16_t(dy * dy));
    const uint32_t limit = 4u * d;
    uint32_t sum = 0, odd = 1, n = 0;
    while (sum <= limit) {
        sum += odd;
        odd += 2;
        ++n;
    }
    return int16_t(n / 2);
}
}  // namespace

void fillDisc(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour) {
    int16_t h1 = 0;
    for (int16_t dy = r; dy >= 1; --dy) {
        const int16_t h = halfWidth(r, dy);
        // By symmetry the half width of row 1 is also the half height of the columns beside the
        // centre: 5 for r = 5. For r = 1 it is 0, and the disc stays a five-pixel plus.
        if (dy == 1) h1 = h;
        fillRect(s, int16_t(cx - h), int16_t(cy - dy), int16_t(cx + h), int16_t(cy - dy), colour);
        fillRect(s, int16_t(cx - h), int16_t(cy + dy), int16_t(cx + h), int16_t(cy + dy), colour);
    }
    fillRect(s, int16_t(cx - r), cy, int16_t(cx + r), cy, colour);
    if (r != 0) {
        // Widens the one-pixel top and bottom rows to three.
        fillRect(s, int16_t(cx - 1), int16_t(cy - h1), int16_t(cx - 1), int16_t(cy + h1), colour);
        fillRect(s, int16_t(cx + 1), int16_t(cy - h1), int16_t(cx + 1), int16_t(cy + h1), colour);
    }
}

void drawPlus(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour) {
    fillRect(s, int16_t(cx - r), cy, int16_t(cx + r), cy, colour);
    fillRect(s, cx, int16_t(cy - r), cx, int16_t(cy + r), colour);
}

void drawCross(Screen& s, int16_t cx, int16_t cy, int16_t r, int16_t colour) {
    // Each arm runs inwards from its corner and stops one step short, so the centre pixel keeps
    // its colour: r = 3 paints twelve pixels.
    for (int16_t k = 0; k < r; ++k) {
        putPixel(s, int16_t(cx - r + k), int16_t(cy - r + k), colour);
        putPixel(s, int16_t(cx + r - k), int16_t(cy - r + k), colour);
        putPixel(s, int16_t(cx + r - k), int16_t(cy + r - k), colour);
        putPixel(s, int16_t(cx - r + k), int16_t(cy + r - k), colour);
    }
}

void ditherRect(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    // Paints a checkerboard; a 3 x 3 area gets its four corners and its centre. The corners must
    // come ordered, since unlike fillRect this loop does not swap them.
    for (int y = y1; y <= y2; y += 2) {
        for (int x = x1; x <= x2; x += 2) {
            putPixel(s, int16_t(x), int16_t(y), colour);
            if (x < x2 && y < y2) putPixel(s, int16_t(x + 1), int16_t(y + 1), colour);
        }
    }
}

void darkenRow(Screen& s, int16_t y, uint8_t mask) {
    Video* video = s.platform.video();
    if (!video || y < 0 || y >= SCREEN_HEIGHT) return;
    uint8_t* row = video->pixels() + y * SCREEN_WIDTH;
    // The top bit of the mask stands for the leftmost pixel of each group of eight, so 0xAA
    // blackens the even columns.
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (mask & (0x80 >> (x & 7))) row[x] = 0;
    video->markDirty();
}

}  // namespace kelpo
