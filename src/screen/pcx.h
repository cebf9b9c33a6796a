// 16-colour PCX pictures: the picture archive "K5PCX.Dat", stand-alone PCX files (the swap file
// among them) and the encoder that saves a screen rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"
#include "screen/screen.h"

namespace kelpo {

constexpr const char* PICTURE_ARCHIVE = "K5PCX.Dat";
constexpr size_t PCX_HEADER_SIZE = 128;
constexpr size_t PICTURE_ENTRY_SIZE = 14;  // name (10 bytes, NUL-terminated), offset (4)
constexpr size_t PICTURE_NAME_SIZE = 10;
constexpr int PICTURE_DIRECTORY_ENTRIES = 100;  // only these are searched
constexpr int PCX_LINE_BUFFER = 80;             // one plane line of the screen

// 16 x (red, green, blue), 8 bits each, as a PCX header stores them.
using PcxPalette = std::array<uint8_t, 48>;

// The program's sixteen colours as a picture header stores them.
PcxPalette standardPcxPalette();

struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 1;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int16_t horizontalResolution = 640, verticalResolution = 480;
    PcxPalette palette{};
    uint8_t reserved = 0;
    uint8_t planes = 4;
    uint16_t bytesPerLine = 0;
    int16_t paletteInfo = 1;
    int16_t screenWidth = 640, screenHeight = 480;
    std::array<uint8_t, 54> filler{};
};

// False when fewer than 128 bytes are given.
bool readPcxHeader(std::span<const uint8_t> bytes, PcxHeader& out);
std::array<uint8_t, PCX_HEADER_SIZE> writePcxHeader(const PcxHeader& header);
// The header the encoder writes for a rectangle.
PcxHeader pcxHeaderFor(int x1, int y1, int x2, int y2, const PcxPalette& palette);

enum class PcxStatus {
    Drawn,
    Missing,  // no archive, no such name, no such file: the screen is unchanged
    Invalid,  // the data does not make a picture (truncated, offset outside the file): unchanged
};

// Draws the image starting at byte `base` of `file` with its top-left corner near (x, y): the
// column rounded to the nearest byte, rows shifted by Ymin, cut at the right and bottom edges.
// With setPalette the header palette goes to the DAC first. A picture that cannot be decoded
// whole changes nothing.
PcxStatus drawPcxImage(Video& video, std::span<const uint8_t> file, int64_t base, int x, int y,
                       bool setPalette);

// The offset of the named picture in an archive (names compared without regard to case), or -1.
int64_t findPicture(std::span<const uint8_t> archive, std::string_view name);

struct PictureEntry {
    std::string name;
    int64_t offset;
};
// The directory of an archive in its order, up to the first empty name or the last entry searched.
std::vector<PictureEntry> pictureDirectory(std::span<const uint8_t> archive);

// The screen's routines hide the mouse pointer while they read and draw; a screen without
// video draws nothing (Missing).
PcxStatus showPicture(Screen& s, std::string_view name, int x, int y, bool setPalette,
                      const std::string& archivePath = PICTURE_ARCHIVE);
PcxStatus showPcxFile(Screen& s, const std::string& path, int x, int y, bool setPalette);

// The PCX image of (x1, y1)-(x2, y2), header palette as given; empty when the rectangle is not
// ordered or leaves the screen.
std::vector<uint8_t> encodePcx(Video& video, int x1, int y1, int x2, int y2,
                               const PcxPalette& palette);
// Writes that image to path, replacing an old file only once the new one is complete.
bool savePcx(Screen& s, const std::string& path, int x1, int y1, int x2, int y2,
             const PcxPalette& palette);

struct NamedPicture {
    std::string name;
    std::vector<uint8_t> pcx;
};

// An archive of the pictures in the given order: directory, a terminating empty entry, images.
// False (with a reason) for names that are empty, too long or repeated, or too many pictures.
bool buildPictureArchive(std::span<const NamedPicture> pictures, std::vector<uint8_t>& out,
                         std::string* error = nullptr);

}  // namespace kelpo
