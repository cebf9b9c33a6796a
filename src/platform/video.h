// The 640 x 480, 16-colour screen: one colour index per pixel and a 16-entry palette.
#pragma once

#include <array>
#include <cstdint>

namespace kelpo {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SCREEN_BYTES_PER_ROW = 80;  // per plane
constexpr int SCREEN_PLANES = 4;

// One colour of a palette. The display's palette holds 6-bit components (0..63), as the DAC
// took them; the program's own colours and PCX headers hold 8 bits.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

class Video {
  public:
    virtual ~Video() = default;
    // Colour indices 0..15, row-major, SCREEN_WIDTH x SCREEN_HEIGHT.
    virtual uint8_t* pixels() = 0;
    virtual std::array<Rgb, 16>& palette() = 0;  // 6-bit components
    // The pixels or the palette changed; a backend shows them at its next poll.
    virtual void markDirty() = 0;
    // Graphics mode on (true) or back to text (false).
    virtual void setMode(bool graphics) = 0;
};

// Plane-wise access, the layout saved blocks and PCX pictures copy: byte `column` (0..79) of row
// y holds pixels 8 * column .. 8 * column + 7, the leftmost in bit 7; plane p is bit p of the
// colour index. Outside the screen a read gives 0 and a write does nothing.
uint8_t readPlaneByte(Video& video, int plane, int y, int column);
// Writes all eight pixels' bit of one plane, leaving the other planes alone; the caller marks
// the screen dirty once it has written its bytes.
void writePlaneByte(Video& video, int plane, int y, int column, uint8_t bits);

}  // namespace kelpo
