#include "platform/file_io.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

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

bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temp = path + ".tmp";
    {
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
        const bool closed = std::fclose(f.release()) == 0;
        if (!written || !closed) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace kelpo
