/*
 * Encodes the 16-colour screen as PNG or PCX and decodes PNG into RGB. writeScreenshot builds the
 * whole file in memory and calls replaceFile only once encoding has succeeded. PNG goes through
 * screenImage and encodePng as flat RGB, while PCX keeps the bit planes: encodeScreenPcx writes
 * the 128-byte header and appendPcxRows the body. writeIndexedPng stands apart, taking the
 * caller's indices and streaming rows straight to the file through libpng's lower-level interface.
 */
#include "platform/screenshot.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/byte_fields.h"
#include "base/safe_file.h"

namespace kelpo {

RgbImage screenImage(Video& video) {
    RgbImage image;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.rgb.resize(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
    const auto& pal = video.palette();
    const uint8_t* px = video.pixels();
    for (size_t i = 0; i < size_t(SCREEN_WIDTH) * SCREEN_HEIGHT; ++i) {
        const Rgb& e = pal[px[i] & 15];
        image.rgb[3 * i] = dacTo8(e.r);
        image.rgb[3 * i + 1] = dacTo8(e.g);
        image.rgb[3 * i + 2] = dacTo8(e.b);
    }
    return image;
}

bool encodePng(const RgbImage& image, std::vector<uint8_t>& out) {
    // libpng reads width * height * 3 bytes from a bare pointer, so a buffer of another size is
    // refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != size_t(image.width) * size_t(image.height) * 3)
        return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes, and size
    // then holds the bytes actually produced.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr))
        return false;
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool decodePng(std::span<const uint8_t> bytes, RgbImage& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    // Set after the header is read, since that call fills in the file's own format; libpng then
    // converts to three bytes per pixel, and PNG_IMAGE_SIZE depends on it.
    png.format = PNG_FORMAT_RGB;
    // Screenshots are small; refuse anything absurd before allocating.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return false;
    }
    out.width = int(png.width);
    out.height = int(png.height);
    out.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    // A failed read may leave partial pixels, so out is emptied; the earlier returns leave it
    // untouched.
    if (!png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        out = RgbImage{};
        return false;
    }
    return true;
}

std::vector<uint8_t> encodeScreenPcx(Video& video) {
    constexpr int BYTES_PER_LINE = SCREEN_WIDTH / 8;
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    writeU16(out, 8, uint16_t(SCREEN_WIDTH - 1));
    writeU16(out, 10, uint16_t(SCREEN_HEIGHT - 1));
    writeU16(out, 12, uint16_t(SCREEN_WIDTH));
    writeU16(out, 14, uint16_t(SCREEN_HEIGHT));
    const auto& pal = video.palette();
    for (int k = 0; k < 16; ++k) {
        out[16 + 3 * k] = uint8_t(pal[k].r << 2);
        out[17 + 3 * k] = uint8_t(pal[k].g << 2);
        out[18 + 3 * k] = uint8_t(pal[k].b << 2);
    }
    out[65] = 4;
    writeU16(out, 66, uint16_t(BYTES_PER_LINE));
    writeU16(out, 68, uint16_t(1));
    writeU16(out, 70, uint16_t(SCREEN_WIDTH));
    writeU16(out, 72, uint16_t(SCREEN_HEIGHT));

    appendPcxRows(video, 0, SCREEN_HEIGHT - 1, 0, BYTES_PER_LINE, out);
    return out;
}

void appendPcxRows(Video& video, int y1, int y2, int firstColumn, int bytesPerLine,
                   std::vector<uint8_t>& out) {
    // A zero or negative width gives an empty line, and nothing is appended.
    std::vector<uint8_t> line(size_t(std::max(bytesPerLine, 0)));
    const int b = int(line.size());
    for (int row = y1; row <= y2; ++row) {
        for (int plane = 0; plane < SCREEN_PLANES; ++plane) {
            const int start = row * SCREEN_BYTES_PER_ROW + firstColumn;
            for (int i = 0; i < b; ++i) {
                const int at = start + i;
                line[size_t(i)] = readPlaneByte(video, plane, at / SCREEN_BYTES_PER_ROW,
                                                at % SCREEN_BYTES_PER_ROW);
            }
            // A count byte is 0xC0 plus the run, so 63 (0xFF) is the longest. A lone byte of 0xC0
            // or more would read as a count, so it gets a count of 1: 00 00 00 C5 becomes C3 00 C1
            // C5. Runs stop at the line's end, so none crosses into the next plane.
            for (int i = 0; i < b;) {
                int run = 1;
                while (run < 63 && i + run < b && line[size_t(i + run)] == line[size_t(i)]) ++run;
                if (run > 1 || line[size_t(i)] >= 0xC0) out.push_back(uint8_t(0xC0 + run));
                out.push_back(line[size_t(i)]);
                i += run;
            }
        }
    }
}

bool writeScreenshot(Video& video, const std::string& path) {
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<uint8_t> bytes;
    if (ext == ".pcx") {
        bytes = encodeScreenPcx(video);
    } else if (ext == ".png") {
        if (!encodePng(screenImage(video), bytes)) return false;
    } else {
        return false;
    }
    return replaceFile(path, bytes).ok();
}

bool writeIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const std::array<Rgb, 16>& palette, int scale) {
    const int w = width * scale, h = height * scale;
    std::vector<png_byte> row(size_t(w) * 3);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so one branch cleans up after failed
    // setup and failed writes alike. row is built before it, so its destructor still runs on
    // return.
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
            // Integer division repeats each source pixel: at scale 3, x from 3 to 5 reads column
            // 1. Components are stored unchanged, without the dacTo8 of screenImage, so the
            // palette must already hold 8-bit values.
            const Rgb c = palette[pixels[(y / scale) * width + x / scale] & 15];
            row[size_t(x) * 3] = c.r;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace kelpo
