// picture: the pictures of an archive like "K5PCX.Dat", listed or written out as PNG files.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "platform/screenshot.h"
#include "screen/pcx.h"

namespace kelpo::cli {
namespace {

// Lists the pictures of an archive, writes one of them as a PNG, or writes the plainly named ones
// into a folder. pictureCommand chooses the subcommand by its first word and hands on the
// remaining arguments. Each subcommand reads the whole archive into memory and works from the
// offsets its directory gives. The two that write PNGs share one path: the picture is drawn on a
// headless screen, cut out, enlarged and encoded, and only then is the file replaced. The helpers
// report failure as false, and the subcommand words the message or skips the picture.
constexpr size_t MAX_ARCHIVE = size_t(64) << 20;

bool readArchive(const std::string& path, std::vector<uint8_t>& bytes) {
    return readWholeFile(path, bytes, MAX_ARCHIVE).ok();
}

std::string defaultArchive(const Context& ctx) {
    return (ctx.dir / PICTURE_ARCHIVE).string();
}

// The picture at `offset` decoded on its own: its size from the header, cut to the screen.
bool pictureImage(const std::vector<uint8_t>& archive, int64_t offset, int scale, RgbImage& out) {
    // subspan below is undefined for an offset beyond the end, so this test must come first. An
    // offset equal to the size passes and leaves readPcxHeader an empty span.
    if (offset < 0 || size_t(offset) > archive.size()) return false;
    PcxHeader header;
    if (!readPcxHeader(std::span(archive).subspan(size_t(offset)), header)) return false;
    HeadlessVideo video;
    if (drawPcxImage(video, archive, offset, 0, 0, true) != PcxStatus::Drawn) return false;
    // The copy starts at screen row yMin but at column 0: xMin counts only towards the width. A
    // negative yMin is taken as row 0.
    const int top = std::max(0, int(header.yMin));
    // The header's bounds are inclusive, hence the + 1: xMin 0 and xMax 99 make 100 columns.
    const int width = std::min(SCREEN_WIDTH, header.xMax - header.xMin + 1);
    const int height = std::min(SCREEN_HEIGHT - top, header.yMax - header.yMin + 1);
    // Reversed bounds, or a yMin below the screen's last row, end here. A negative size would turn
    // into a huge one in the size_t products below.
    if (width <= 0 || height <= 0) return false;
    const RgbImage screen = screenImage(video);
    out.width = width * scale;
    out.height = height * scale;
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
    // Integer division repeats each screen pixel `scale` times both ways: at scale 3, output
    // columns 0 to 2 come from column 0 and 3 to 5 from column 1. A pixel is three bytes in both
    // images.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 3; ++k)
                out.rgb[(size_t(y) * size_t(out.width) + size_t(x)) * 3 + size_t(k)] =
                    screen.rgb[(size_t(top + y / scale) * SCREEN_WIDTH + size_t(x / scale)) * 3 +
                               size_t(k)];
    return true;
}

// The && chain keeps the order: the file at `path` is not touched unless decoding and encoding
// have both succeeded.
bool writePicturePng(const std::vector<uint8_t>& archive, int64_t offset, int scale,
                     const std::string& path) {
    RgbImage image;
    std::vector<uint8_t> png;
    return pictureImage(archive, offset, scale, image) && encodePng(image, png) &&
           replaceFile(path, std::span<const uint8_t>(png)).ok();
}

// Takes "--scale N" (1..8) out of the arguments.
bool takeScale(std::vector<std::string>& args, int& scale) {
    scale = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--scale") continue;
        // The length is tested before the character, so an empty argument is not indexed and "10"
        // is refused.
        if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '1' ||
            args[i + 1][0] > '8')
            return false;
        scale = args[i + 1][0] - '0';
        // Flag and number go together, leaving the callers only their positional arguments to
        // count. A second --scale stays in and makes that count wrong, which gives the usage
        // message.
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        return true;
    }
    return true;
}

int listCommand(const Context& ctx, const std::vector<std::string>& args) {
    if (args.size() > 1) return fail("usage: picture list [ARCHIVE]");
    const std::string path = args.empty() ? defaultArchive(ctx) : args[0];
    std::vector<uint8_t> archive;
    if (!readArchive(path, archive)) return fail("cannot read " + path);
    // An archive without a picture, or with a name that is no name, is not listed as if it
    // were one.
    const std::vector<PictureEntry> entries = pictureDirectory(archive);
    if (entries.empty()) return fail(path + " holds no pictures");
    // Where char is signed, a byte such as 0xE9 is -23 and fails as below 33; where it is
    // unsigned, it is 233 and fails as above 126.
    for (std::size_t k = 0; k < entries.size(); ++k)
        for (char c : entries[k].name)
            if (c < 33 || c > 126)
                return fail(path + " is damaged: entry " + std::to_string(k + 1) + " is named '" +
                            quotedText(entries[k].name) + "'");
    for (const PictureEntry& e : entries) {
        PcxHeader h;
        // The header is read only once the offset is known to lie inside the archive. An entry
        // that fails is printed as a bad offset and the listing goes on, still ending with 0.
        const bool inside = e.offset >= 0 && size_t(e.offset) < archive.size() &&
                            readPcxHeader(std::span(archive).subspan(size_t(e.offset)), h);
        if (inside)
            std::printf("%s %d %d %lld\n", e.name.c_str(), h.xMax - h.xMin + 1, h.yMax - h.yMin + 1,
                        static_cast<long long>(e.offset));
        else
            std::printf("%s bad offset %lld\n", e.name.c_str(), static_cast<long long>(e.offset));
    }
    return 0;
}

int pngCommand(const Context& ctx, std::vector<std::string> args) {
    int scale = 1;
    std::string path = defaultArchive(ctx);
    // The bound leaves out a --archive that is the last word: it has no value, stays in `args` and
    // is caught by the count below.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--archive") {
            path = args[i + 1];
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            break;
        }
    if (!takeScale(args, scale) || args.size() != 2)
        return fail("usage: picture png NAME FILE [--archive ARCHIVE] [--scale N]");
    std::vector<uint8_t> archive;
    if (!readArchive(path, archive)) return fail("cannot read " + path);
    const int64_t offset = findPicture(archive, args[0]);
    if (offset < 0) return fail("no picture " + args[0] + " in " + path);
    if (!writePicturePng(archive, offset, scale, args[1]))
        return fail("cannot write " + args[0] + " to " + args[1]);
    return 0;
}

int pngArchiveCommand(std::vector<std::string> args) {
    int scale = 1;
    if (!takeScale(args, scale) || args.size() != 2)
        return fail("usage: picture png-archive ARCHIVE DIR [--scale N]");
    std::vector<uint8_t> archive;
    if (!readArchive(args[0], archive)) return fail("cannot read " + args[0]);
    int written = 0;
    for (const PictureEntry& e : pictureDirectory(archive)) {
        // names come from the file: only plain ones become file names
        bool plain = true;
        // A name such as "../x" fails on its dots and slash, so it cannot lead out of DIR.
        for (char ch : e.name)
            plain = plain && ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                              (ch >= 'a' && ch <= 'z') || ch == '_' || ch == '-');
        const std::string file = args[1] + "/" + e.name + ".png";
        if (!plain || !writePicturePng(archive, e.offset, scale, file)) {
            std::fprintf(stderr, "kelpo-cli: skipped %s\n", e.name.c_str());
            continue;
        }
        std::printf("%s\n", file.c_str());
        ++written;
    }
    // Skipped pictures do not change the exit code as long as one file was written.
    return written > 0 ? 0 : fail("no picture written");
}

int pictureCommand(const Context& ctx, const std::vector<std::string>& args) {
    // Without arguments there is no first word to drop, and begin() + 1 would lie past the end.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "list") return listCommand(ctx, rest);
    if (!args.empty() && args[0] == "png") return pngCommand(ctx, rest);
    if (!args.empty() && args[0] == "png-archive") return pngArchiveCommand(rest);
    return fail("usage: picture list [ARCHIVE] | png NAME FILE | png-archive ARCHIVE DIR");
}

const CliCommand registered("picture",
                            "picture list [ARCHIVE] | png NAME FILE [--archive A] [--scale N] | "
                            "png-archive ARCHIVE DIR [--scale N]",
                            pictureCommand);

}  // namespace
}  // namespace kelpo::cli
