/*
 * Reads a file into memory in chunks of 64 KB, giving up with an empty result when it fails or
 * exceeds the cap.
 */
#include "platform/file_io.h"

#include <cstdio>
#include <memory>

namespace kelpo {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, f.get());
        if (got > 0) {
            // Tested before the chunk is added, so out never grows past maxBytes; a file of
            // exactly that size still passes.
            if (out.size() + got > maxBytes) {
                out.clear();
                return false;
            }
            out.insert(out.end(), chunk, chunk + got);
        }
        if (got < sizeof chunk) break;
    }
    if (std::ferror(f.get())) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace kelpo
