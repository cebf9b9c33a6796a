/*
 * Writes an image of palette indexes as an RGB PNG, row by row, enlarging each pixel to a square
 * of scale by scale.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "fakes.h"

namespace kelpo::test {

bool writePng(const std::string& path, const uint8_t* pixels, int width, int height,
              const std::array<Rgb, 16>& palette, int scale) {
    const int w = width * scale, h = height * scale;
    std::vector<png_byte> row(size_t(w) * 3);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a failure in the later calls by jumping back to this setjmp, which then
    // returns nonzero, so the same branch cleans up for set-up and write errors.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division repeats source pixels: at scale 2, output columns 4 and 5 both read
            // column 2. The mask keeps the index inside the 16 colours.
            const Rgb c = palette[pixels[(y / scale) * width + x / scale] & 15];
            row[size_t(x) * 3] = c.r;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error shows up here.
    return std::fclose(f) == 0;
}

}  // namespace kelpo::test
