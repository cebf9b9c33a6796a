/*
 * Reads and writes four-plane PCX pictures, either alone in a file or packed in an archive that
 * begins with a directory of names and offsets. showPicture and showPcxFile load the whole file
 * and pass it to drawPcxImage, the former with the offset from findPicture; LineDecoder unpacks
 * the lines there. Saving goes the other way: savePcx has encodePcx put a header from pcxHeaderFor
 * in front of the screen rows, then replaces the file. buildPictureArchive writes the directory
 * that findPicture and pictureDirectory read.
 */
#include "screen/pcx.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.h"
#include "base/byte_fields.h"
#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {

// 64 MiB, the limit handed to readWholeFile for archives and single pictures alike.
constexpr size_t MAX_PICTURE_FILE = size_t(64) << 20;

// Decodes one plane line after another from the run-length data. A line ends once at least
// bytesPerLine bytes are stored (always after one run at least); what a line stores beyond the
// 80-byte buffer, or a run carries past its line's end, is dropped rather than written on.
class LineDecoder {
  public:
    LineDecoder(std::span<const uint8_t> data, size_t pos, int bytesPerLine)
        : data_(data), pos_(pos), bytesPerLine_(bytesPerLine) {}

    // False when the data ends before the line is complete.
    bool next(uint8_t (&line)[PCX_LINE_BUFFER]) {
        int stored = 0;
        do {
            if (pos_ >= data_.size()) return false;
            uint8_t value = data_[pos_++];
            int count = 1;
            // Two set top bits mark a run: the low six bits are the count and the next byte is the
            // value, so C5 0F stands for five bytes of 0F. A count of 0 stores nothing and the
            // loop reads on.
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (pos_ >= data_.size()) return false;
                value = data_[pos_++];
            }
            const int end = std::min({stored + count, bytesPerLine_, PCX_LINE_BUFFER});
            for (int i = stored; i < end; ++i) line[i] = value;
            // The full run is counted even when it was cut: with 10 bytes a line and 8 stored, a
            // run of 5 writes two bytes, makes stored 13 and ends the line.
            stored += count;
        } while (stored < bytesPerLine_);
        // The caller reuses one buffer for line after line, so the tail is cleared to keep an
        // earlier line's bytes out of it.
        for (int i = std::min(std::max(bytesPerLine_, 0), PCX_LINE_BUFFER); i < PCX_LINE_BUFFER;
             ++i)
            line[i] = 0;
        return true;
    }

  private:
    // Only a view: the file's bytes must outlive the decoder.
    std::span<const uint8_t> data_;
    size_t pos_;
    int bytesPerLine_;
};

}  // namespace

bool readPcxHeader(std::span<const uint8_t> b, PcxHeader& h) {
    // With too few bytes h stays as it was.
    if (b.size() < PCX_HEADER_SIZE) return false;
    h.manufacturer = b[0];
    h.version = b[1];
    h.encoding = b[2];
    h.bitsPerPixel = b[3];
    h.xMin = readI16(b, 4);
    h.yMin = readI16(b, 6);
    h.xMax = readI16(b, 8);
    h.yMax = readI16(b, 10);
    h.horizontalResolution = readI16(b, 12);
    h.verticalResolution = readI16(b, 14);
    std::copy(b.begin() + 16, b.begin() + 64, h.palette.begin());
    h.reserved = b[64];
    h.planes = b[65];
    h.bytesPerLine = readU16(b, 66);
    h.paletteInfo = readI16(b, 68);
    h.screenWidth = readI16(b, 70);
    h.screenHeight = readI16(b, 72);
    std::copy(b.begin() + 74, b.begin() + 128, h.filler.begin());
    return true;
}

// Uses the same offsets as readPcxHeader, so a header read and written back gives the same bytes.
// A field moved in one has to move in the other.
std::array<uint8_t, PCX_HEADER_SIZE> writePcxHeader(const PcxHeader& h) {
    std::array<uint8_t, PCX_HEADER_SIZE> b{};
    b[0] = h.manufacturer;
    b[1] = h.version;
    b[2] = h.encoding;
    b[3] = h.bitsPerPixel;
    writeI16(b, 4, h.xMin);
    writeI16(b, 6, h.yMin);
    writeI16(b, 8, h.xMax);
    writeI16(b, 10, h.yMax);
    writeI16(b, 12, h.horizontalResolution);
    writeI16(b, 14, h.verticalResolution);
    std::copy(h.palette.begin(), h.palette.end(), b.begin() + 16);
    b[64] = h.reserved;
    b[65] = h.planes;
    writeU16(b, 66, h.bytesPerLine);
    writeI16(b, 68, h.paletteInfo);
    writeI16(b, 70, h.screenWidth);
    writeI16(b, 72, h.screenHeight);
    std::copy(h.filler.begin(), h.filler.end(), b.begin() + 74);
    return b;
}

PcxHeader pcxHeaderFor(int x1, int y1, int x2, int y2, const PcxPalette& palette) {
    PcxHeader h;
    h.xMax = int16_t(x2 - x1);
    h.yMax = int16_t(y2 - y1);
    h.palette = palette;
    // PCX wants an even number of bytes per plane line: 16 pixels give 2 bytes, 17 give 4.
    h.bytesPerLine = uint16_t(((x2 - x1) / 16 + 1) * 2);
    return h;
}

PcxStatus drawPcxImage(Video& video, std::span<const uint8_t> file, int64_t base, int x, int y,
                       bool setPalette) {
    // base is compared with the size first, so the subtraction cannot wrap around.
    if (base < 0 || uint64_t(base) > file.size() || file.size() - size_t(base) < PCX_HEADER_SIZE)
        return PcxStatus::Invalid;
    const std::span<const uint8_t> image = file.subspan(size_t(base));
    // Drawing works in whole bytes, so x goes to the nearest multiple of 8: 11 becomes pixel 8 and
    // 12 becomes pixel 16.
    const int bx = (x + 4) / 8;
    const int firstColumn = readI16(image, 4) >> 3;
    int lastColumn = readI16(image, 8) >> 3;
    const int firstRow = readI16(image, 6) + y;
    int lastRow = readI16(image, 10) + y;
    // The picture is clipped at the right and at the bottom here; what lies left of or above the
    // screen is skipped in the drawing loop.
    if (lastColumn + bx > SCREEN_BYTES_PER_ROW - 1) lastColumn = SCREEN_BYTES_PER_ROW - 1 - bx;
    const int n = lastColumn - firstColumn + 1;
    if (lastRow > SCREEN_HEIGHT - 1) lastRow = SCREEN_HEIGHT - 1;
    const int bytesPerLine = readU16(image, 66);

    // A first pass proves that every line is there, so that bad data changes nothing.
    uint8_t line[PCX_LINE_BUFFER];
    {
        LineDecoder check(file, size_t(base) + PCX_HEADER_SIZE, bytesPerLine);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int plane = 0; plane < 4; ++plane)
                if (!check.next(line)) return PcxStatus::Invalid;
    }

    if (setPalette) {
        auto& pal = video.palette();
        // Triple k went to the DAC register that the attribute controller's default mapping
        // gives colour k (0, 1, 2, 3, 4, 5, 20, 7, 56..63), so colour k shows triple k.
        for (int k = 0; k < 16; ++k) {
            // Cuts each intensity from 8 bits to the 6 of a VGA DAC: 255 becomes 63.
            pal[size_t(k)] = {uint8_t(image[16 + 3 * k] >> 2), uint8_t(image[17 + 3 * k] >> 2),
                              uint8_t(image[18 + 3 * k] >> 2)};
        }
    }
    // Takes the same path as the check, with the same start and loop bounds, which is why the
    // result of next needs no test. Change the bounds of both loops together.
    LineDecoder decode(file, size_t(base) + PCX_HEADER_SIZE, bytesPerLine);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int plane = 0; plane < 4; ++plane) {
            decode.next(line);
            // A row above the screen is skipped only after decoding, because the run-length data
            // gives no other way to find where the next line starts.
            if (row < 0) continue;
            for (int i = 0; i < n && i < PCX_LINE_BUFFER; ++i) {
                const int column = bx + i;
                if (column >= 0 && column < SCREEN_BYTES_PER_ROW)
                    writePlaneByte(video, plane, row, column, line[i]);
            }
        }
    }
    video.markDirty();
    return PcxStatus::Drawn;
}

int64_t findPicture(std::span<const uint8_t> archive, std::string_view name) {
    if (name.empty() || name.size() > PICTURE_NAME_SIZE) return -1;
    for (int e = 0; e < PICTURE_DIRECTORY_ENTRIES; ++e) {
        const size_t at = size_t(e) * PICTURE_ENTRY_SIZE;
        if (at + PICTURE_ENTRY_SIZE > archive.size()) break;
        size_t len = 0;
        while (len < PICTURE_NAME_SIZE && archive[at + len] != 0) ++len;
        // An empty entry never matches, since name is not empty, but unlike in pictureDirectory it
        // does not end the search.
        if (len != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < len && same; ++i)
            same = lowerAscii(char(archive[at + i])) == lowerAscii(name[i]);
        if (!same) continue;
        // The offset is returned as stored; drawPcxImage compares it with the file's size.
        return readI32(archive, at + 10);
    }
    return -1;
}

std::vector<PictureEntry> pictureDirectory(std::span<const uint8_t> archive) {
    std::vector<PictureEntry> entries;
    for (int e = 0; e < PICTURE_DIRECTORY_ENTRIES; ++e) {
        const size_t at = size_t(e) * PICTURE_ENTRY_SIZE;
        if (at + PICTURE_ENTRY_SIZE > archive.size()) break;
        size_t len = 0;
        while (len < PICTURE_NAME_SIZE && archive[at + len] != 0) ++len;
        // The first entry without a name ends the directory.
        if (len == 0) break;
        const int32_t offset =
            int32_t(uint32_t(archive[at + 10]) | uint32_t(archive[at + 11]) << 8 |
                    uint32_t(archive[at + 12]) << 16 | uint32_t(archive[at + 13]) << 24);
        // A name that fills its whole field has no NUL after it, so the string is built from the
        // counted length.
        entries.push_back({std::string(reinterpret_cast<const char*>(&archive[at]), len), offset});
    }
    return entries;
}

// Red, green and blue per colour, the order in which drawPcxImage takes them from the header.
PcxPalette standardPcxPalette() {
    PcxPalette p{};
    for (size_t k = 0; k < 16; ++k) {
        p[3 * k] = standardPalette[k].r;
        p[3 * k + 1] = standardPalette[k].g;
        p[3 * k + 2] = standardPalette[k].b;
    }
    return p;
}

// Missing stands for no video, an unreadable archive or a name not in the directory; Invalid means
// drawPcxImage refused the data.
PcxStatus showPicture(Screen& s, std::string_view name, int x, int y, bool setPalette,
                      const std::string& archivePath) {
    Video* video = s.platform.video();
    if (!video) return PcxStatus::Missing;
    const PointerHidden hidden(s);
    std::vector<uint8_t> archive;
    if (!readWholeFile(archivePath, archive, MAX_PICTURE_FILE)) return PcxStatus::Missing;
    const int64_t offset = findPicture(archive, name);
    if (offset == -1) return PcxStatus::Missing;
    return drawPcxImage(*video, archive, offset, x, y, setPalette);
}

PcxStatus showPcxFile(Screen& s, const std::string& path, int x, int y, bool setPalette) {
    Video* video = s.platform.video();
    if (!video) return PcxStatus::Missing;
    const PointerHidden hidden(s);
    std::vector<uint8_t> file;
    if (!readWholeFile(path, file, MAX_PICTURE_FILE)) return PcxStatus::Missing;
    return drawPcxImage(*video, file, 0, x, y, setPalette);
}

std::vector<uint8_t> encodePcx(Video& video, int x1, int y1, int x2, int y2,
                               const PcxPalette& palette) {
    std::vector<uint8_t> out;
    // An empty result reports a rectangle that is reversed or not wholly on the screen; savePcx
    // then returns false before it touches the file.
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= SCREEN_WIDTH || y2 >= SCREEN_HEIGHT)
        return out;
    const PcxHeader header = pcxHeaderFor(x1, y1, x2, y2, palette);
    const auto head = writePcxHeader(header);
    out.assign(head.begin(), head.end());
    // x1 / 8 is a byte column, so 8 and 15 both start at column 1; only a multiple of 8 gives an
    // exact left edge.
    appendPcxRows(video, y1, y2, x1 / 8, header.bytesPerLine, out);
    return out;
}

bool savePcx(Screen& s, const std::string& path, int x1, int y1, int x2, int y2,
             const PcxPalette& palette) {
    Video* video = s.platform.video();
    if (!video) return false;
    // Keeps the pointer out of the pixels about to be read.
    const PointerHidden hidden(s);
    const std::vector<uint8_t> bytes = encodePcx(*video, x1, y1, x2, y2, palette);
    if (bytes.empty()) return false;
    return replaceFile(path, bytes).ok();
}

bool buildPictureArchive(std::span<const NamedPicture> pictures, std::vector<uint8_t>& out,
                         std::string* error) {
    // Every failure leaves out empty, even one met after pictures were added, and gives the reason
    // if error is not null.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        out.clear();
        return false;
    };
    // One entry stays free as the end mark, within the entries the reader searches.
    if (pictures.size() >= size_t(PICTURE_DIRECTORY_ENTRIES)) return fail("too many pictures");
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string& name = pictures[i].name;
        // The name must be shorter than its field, so that a NUL from the zeroed directory always
        // follows it.
        if (name.empty() || name.size() >= PICTURE_NAME_SIZE)
            return fail("picture name must have 1.." + std::to_string(PICTURE_NAME_SIZE - 1) +
                        " characters: '" + name + "'");
        if (name.find('\0') != std::string::npos) return fail("picture name holds a NUL");
        // Compared without regard to case, as findPicture does: it would only ever return the
        // first of two such names.
        for (size_t j = 0; j < i; ++j)
            if (std::equal(name.begin(), name.end(), pictures[j].name.begin(),
                           pictures[j].name.end(),
                           [](char a, char c) { return lowerAscii(a) == lowerAscii(c); }))
                return fail("picture named twice: '" + name + "'");
        if (pictures[i].pcx.size() < PCX_HEADER_SIZE)
            return fail("not a PCX image: '" + name + "'");
    }
    // Two pictures make three zeroed entries, and the first picture starts right behind them.
    out.assign((pictures.size() + 1) * PICTURE_ENTRY_SIZE, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Offsets are read back as signed 32-bit numbers, so no picture may start beyond
        // INT32_MAX.
        if (out.size() > size_t(INT32_MAX)) return fail("archive too large");
        const uint32_t offset = uint32_t(out.size());
        // This points into out, and the insert below may move its storage, so it is taken anew for
        // each picture and used before the insert.
        uint8_t* entry = out.data() + i * PICTURE_ENTRY_SIZE;
        std::copy(pictures[i].name.begin(), pictures[i].name.end(), entry);
        // Low byte first, as both readers expect: 0x1234 is stored as 34 12 00 00.
        for (int k = 0; k < 4; ++k) entry[10 + k] = uint8_t(offset >> (8 * k));
        out.insert(out.end(), pictures[i].pcx.begin(), pictures[i].pcx.end());
    }
    return true;
}

}  // namespace kelpo
