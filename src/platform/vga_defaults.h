// What a BIOS mode set leaves behind: a black screen and the default 16-colour palette.
#pragma once

#include <algorithm>
#include <array>

#include "platform/video.h"

namespace kelpo {

constexpr std::array<Rgb, 16> VGA_DEFAULT_PALETTE = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

inline void resetVideoState(Video& video) {
    std::fill(video.pixels(), video.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT, uint8_t(0));
    video.palette() = VGA_DEFAULT_PALETTE;
    video.markDirty();
}

}  // namespace kelpo
