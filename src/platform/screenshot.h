// Pictures of the screen for tests and scripted runs: PNG through libpng, and PCX.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/video.h"

namespace kelpo {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, row-major
};

// A 6-bit DAC component as an 8-bit intensity.
constexpr uint8_t dacTo8(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}

// The screen as the palette shows it.
RgbImage screenImage(Video& video);

bool encodePng(const RgbImage& image, std::vector<uint8_t>& out);
// Colour indices written as an 8-bit RGB PNG through the palette, each pixel scaled up `scale`
// times (the pictures of the documentation).
bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<Rgb, 16>& palette, int scale);
// Any PNG, converted to 8-bit RGB; false for anything libpng refuses.
bool decodePng(std::span<const uint8_t> bytes, RgbImage& out);

// Appends the run-length coded plane lines of rows y1..y2 as PCX stores them: for each row the
// four planes in turn, `bytesPerLine` bytes each from byte `firstColumn` of the row on. A line
// that reaches past the row's last byte goes on into the next row, as the planes do.
void appendPcxRows(Video& video, int y1, int y2, int firstColumn, int bytesPerLine,
                   std::vector<uint8_t>& out);

// The whole screen as a 4-plane PCX whose header palette is the current one (components
// shifted left by 2, so reading it back restores the same DAC values).
std::vector<uint8_t> encodeScreenPcx(Video& video);

// Chooses PNG or PCX by the extension of path (either case); false on failure.
bool writeScreenshot(Video& video, const std::string& path);

}  // namespace kelpo
