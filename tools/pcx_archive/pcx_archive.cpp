// kelpo-pcx-archive OUT NAME=FILE.pcx...  assembles a picture archive, pictures in the order given
// kelpo-pcx-archive --test OUT             an archive of test pictures drawn here
#include <cstdio>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "screen/pcx.h"

namespace {

using namespace kelpo;

// Prints the message and also hands back the exit status, so a caller can stop with return
// fail(...) and end the program with status 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "kelpo-pcx-archive: %s\n", message.c_str());
    return 2;
}

// The program's colours, so that the test background loads a usable palette at start-up.
constexpr PcxPalette PROGRAM_PALETTE = {
    0, 0,    0,    0,    0,    0x73, 0,    0xAF, 0,    0x3B, 0xA3, 0xA7, 0xCF, 0x4B, 0x3F, 0xC7,
    0, 0xA3, 0xDB, 0x8B, 0x3F, 0xAF, 0xAF, 0xAF, 0x5B, 0x5B, 0x5B, 0x87, 0x87, 0x87, 0,    0xDB,
    0, 0,    0xD3, 0xFF, 0xFF, 0x73, 0x5F, 0xFF, 0x73, 0xDF, 0xFF, 0xFF, 0x2F, 0xFF, 0xFF, 0xFF};

// Both corners are inclusive and nothing is clipped, so callers must keep the rectangle on the
// screen. An x past SCREEN_WIDTH - 1 would land on the next row.
void fill(HeadlessVideo& v, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) v.pixels()[y * SCREEN_WIDTH + x] = colour;
}

// A framed panel with a diagonal, different enough per picture to tell them apart on screen.
std::vector<uint8_t> panel(int width, int height, uint8_t face, uint8_t mark) {
    HeadlessVideo v;
    const int x2 = width - 1, y2 = height - 1;
    fill(v, 0, 0, x2, y2, face);
    fill(v, 0, 0, x2, 0, 15);
    fill(v, 0, 0, 0, y2, 15);
    // The colour 8 edges come after the colour 15 ones, so they own the shared corners (0, y2) and
    // (x2, 0).
    fill(v, 0, y2, x2, y2, 8);
    fill(v, x2, 0, x2, y2, 8);
    // The diagonal stops short of the frame on the shorter side: a 72 x 40 panel gets i = 2 .. 37,
    // while the frame's last row is 39.
    for (int i = 2; i < width - 2 && i < height - 2; ++i) v.pixels()[i * SCREEN_WIDTH + i] = mark;
    return encodePcx(v, 0, 0, x2, y2, PROGRAM_PALETTE);
}

std::vector<NamedPicture> testPictures() {
    std::vector<NamedPicture> pictures;
    {
        HeadlessVideo v;
        fill(v, 0, 0, 639, 479, 7);
        fill(v, 96, 22, 447, 373, 2);  // where the board goes
        // One swatch per colour, side by side without gaps: k = 0 covers x 477 .. 486 and k = 15
        // covers 627 .. 636.
        for (int k = 0; k < 16; ++k) fill(v, 477 + 10 * k, 470, 486 + 10 * k, 477, uint8_t(k));
        pictures.push_back({"K5Mask01", encodePcx(v, 0, 0, 639, 479, PROGRAM_PALETTE)});
    }
    pictures.push_back({"K5Mask02", panel(168, 206, 7, 0)});
    pictures.push_back({"K5Mask03", panel(640, 88, 9, 0)});
    pictures.push_back({"K5Mask06", panel(72, 40, 8, 12)});
    pictures.push_back({"K5Mask07", panel(72, 40, 2, 10)});
    pictures.push_back({"K5Mask10", panel(72, 40, 8, 12)});
    pictures.push_back({"K5Mask11", panel(72, 40, 2, 10)});
    return pictures;
}

int writeArchive(const std::string& out, const std::vector<NamedPicture>& pictures) {
    std::vector<uint8_t> bytes;
    std::string why;
    // The whole archive is assembled in memory first, so a refused picture list returns before the
    // output file is touched.
    if (!buildPictureArchive(pictures, bytes, &why)) return fail(why);
    if (const WriteResult written = replaceFile(out, bytes); !written)
        return fail("cannot write " + out + ": " + written.message());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--test") return writeArchive(args[1], testPictures());
    // The size test comes first so that args[0] exists when it is read. An output name starting
    // with '-' is refused, as is --test with further arguments.
    if (args.size() < 2 || args[0].starts_with("-"))
        return fail("usage: kelpo-pcx-archive OUT NAME=FILE.pcx... | --test OUT");
    std::vector<NamedPicture> pictures;
    for (size_t i = 1; i < args.size(); ++i) {
        // The first '=' splits the argument, so a path may contain one but a name may not:
        // A=b=c.pcx gives the name A and the file b=c.pcx.
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos) return fail("expected NAME=FILE, got '" + args[i] + "'");
        NamedPicture p{args[i].substr(0, eq), {}};
        const std::string file = args[i].substr(eq + 1);
        if (!readWholeFile(file, p.pcx, size_t(16) << 20)) return fail("cannot read " + file);
        PcxHeader header;
        // Four planes of one bit make the 16 colours. The header fields are looked at only once
        // readPcxHeader has succeeded.
        if (!readPcxHeader(p.pcx, header) || header.manufacturer != 10 || header.planes != 4 ||
            header.bitsPerPixel != 1 || header.encoding != 1)
            return fail(file + " is not a 16-colour PCX picture");
        pictures.push_back(std::move(p));
    }
    return writeArchive(args[0], pictures);
}
