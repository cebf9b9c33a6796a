// The 640 x 480, 16-colour screen: one colour index per pixel and a 16-entry palette.
#pragma once

#include <array>
#include <cstdint>

namespace kelpo {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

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

}  // namespace kelpo
