#include "app/cli/text_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "archive/code_page.h"

namespace kelpo::cli {
namespace {

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// The stream's buffer is converted whole as it goes out, straight to the descriptor: nothing
// sits in a second buffer that the exit might not flush.
ssize_t writeConverted(void*, const char* data, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) out += fontGlyphUtf8(uint8_t(data[i]));
    return writeAll(out) ? ssize_t(size) : -1;
}

bool converting = false;

}  // namespace

void printFontTextsAsUtf8() {
    cookie_io_functions_t calls{};
    calls.write = writeConverted;
    std::FILE* converted = ::fopencookie(nullptr, "w", calls);
    if (!converted) return;  // the bytes as they are, then
    // A terminal sees each line as it is printed, as it would with the standard stream.
    std::setvbuf(converted, nullptr, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    std::fflush(stdout);
    stdout = converted;
    converting = true;
}

void printFileBytes(std::string_view bytes) {
    if (!converting) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return;
    }
    std::fflush(stdout);
    writeAll(bytes);
}

}  // namespace kelpo::cli
