/*
 * Converts between one byte per pixel and the planar layout of eight pixels per byte.
 */
#include "platform/video.h"

namespace kelpo {

uint8_t readPlaneByte(Video& video, int plane, int y, int column) {
    if (plane < 0 || plane >= SCREEN_PLANES || y < 0 || y >= SCREEN_HEIGHT || column < 0 ||
        column >= SCREEN_BYTES_PER_ROW)
        return 0;
    const uint8_t* p = video.pixels() + y * SCREEN_WIDTH + column * 8;
    uint8_t bits = 0;
    // The leftmost pixel is shifted in first and ends in bit 7; colour 5 adds a 1 for planes 0 and
    // 2.
    for (int i = 0; i < 8; ++i) bits = uint8_t(bits << 1 | ((p[i] >> plane) & 1));
    return bits;
}

void writePlaneByte(Video& video, int plane, int y, int column, uint8_t bits) {
    if (plane < 0 || plane >= SCREEN_PLANES || y < 0 || y >= SCREEN_HEIGHT || column < 0 ||
        column >= SCREEN_BYTES_PER_ROW)
        return;
    uint8_t* p = video.pixels() + y * SCREEN_WIDTH + column * 8;
    const uint8_t planeBit = uint8_t(1 << plane);
    for (int i = 0; i < 8; ++i) {
        // Clear bits are written too: 0x80 on plane 3 turns a leftmost 7 into 15 and the next
        // seven pixels below 8.
        if (bits & (0x80 >> i))
            p[i] |= planeBit;
        else
            p[i] &= uint8_t(~planeBit);
    }
}

}  // namespace kelpo
