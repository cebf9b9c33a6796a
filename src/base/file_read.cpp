/*
 * Reads regular files into byte vectors or hands one out as a stdio stream, and reports failed
 * system calls as a ReadResult. The three entry points all go through openRegular first, which
 * opens the path and checks what was opened. The two vector readers then share readUpTo and empty
 * their output if it fails, while the stream variant passes the descriptor on to stdio.
 */
#include "base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelpo {

namespace {

// Owns one descriptor and closes it on every return path; -1 means there is nothing to close.
// Don't copy one: both copies would close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

ReadResult failure(ReadError e, int system = 0) {
    return {e, system};
}

// Opens without blocking (a pipe or a device would wait for a writer) and makes sure it is a
// regular file; `size` its size.
ReadResult openRegular(const std::filesystem::path& path, Fd& f, std::uint64_t& size,
                       int access = O_RDONLY) {
    f.fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0) {
        const int e = errno;
        // ENOTDIR means a folder part of the path is not a folder, so nothing can exist there.
        return failure(e == ENOENT || e == ENOTDIR ? ReadError::Missing : ReadError::Read, e);
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(f.fd, &st) != 0) return failure(ReadError::Read, errno);
    if (!S_ISREG(st.st_mode)) return failure(ReadError::NotRegularFile);
    size = std::uint64_t(st.st_size);
    return {};
}

// Up to `count` bytes into out from the current offset; the bytes read are appended.
ReadResult readUpTo(int fd, std::vector<uint8_t>& out, std::size_t count) {
    uint8_t chunk[65536];
    // read may return less than asked, so count drops by what came. For 100000 bytes, full reads
    // bring 65536, then 34464.
    while (count > 0) {
        const std::size_t want = count < sizeof chunk ? count : sizeof chunk;
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure(ReadError::Read, errno);
        }
        if (got == 0) break;
        out.insert(out.end(), chunk, chunk + got);
        count -= std::size_t(got);
    }
    return {};
}

}  // namespace

std::string ReadResult::message() const {
    switch (error) {
        case ReadError::None:
            return "read";
        case ReadError::Missing:
            return "not found";
        case ReadError::NotRegularFile:
            return "not a regular file";
        case ReadError::TooLarge:
            return "too large";
        case ReadError::Read:
            break;
    }
    return systemError != 0 ? std::strerror(systemError) : "cannot be read";
}

ReadResult readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         std::size_t maxBytes) {
    out.clear();
    Fd f;
    std::uint64_t size = 0;
    if (ReadResult r = openRegular(path, f, size); !r) return r;
    // Checked before reserve, so an oversized file costs no memory.
    if (size > maxBytes) return failure(ReadError::TooLarge);
    out.reserve(std::size_t(size));
    // One byte more than allowed tells a file that grew past the bound since fstat.
    if (ReadResult r = readUpTo(f.fd, out, maxBytes + 1); !r) {
        out.clear();
        return r;
    }
    // With maxBytes 10, a file of 8 bytes at fstat that has since grown to 15 gives 11 here and is
    // refused.
    if (out.size() > maxBytes) {
        out.clear();
        return failure(ReadError::TooLarge);
    }
    return {};
}

ReadResult readFileStart(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         std::size_t count, std::uint64_t& size) {
    out.clear();
    Fd f;
    size = 0;
    if (ReadResult r = openRegular(path, f, size); !r) return r;
    if (ReadResult r = readUpTo(f.fd, out, count); !r) {
        out.clear();
        return r;
    }
    return {};
}

std::FILE* openRegularFile(const std::filesystem::path& path, bool update, ReadResult* why) {
    Fd f;
    std::uint64_t size = 0;
    ReadResult r = openRegular(path, f, size, update ? O_RDWR : O_RDONLY);
    if (r) {
        // F_SETFL replaces the status flags together, so the current ones are fetched and only
        // O_NONBLOCK is dropped.
        const int flags = ::fcntl(f.fd, F_GETFL);
        if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            r = failure(ReadError::Read, errno);
    }
    std::FILE* stream = r ? ::fdopen(f.fd, update ? "rb+" : "rb") : nullptr;
    if (r && !stream) r = failure(ReadError::Read, errno);
    // Otherwise f would close the descriptor under the stream; if fdopen failed, f still closes
    // it.
    if (stream) f.fd = -1;  // the stream owns it now
    if (why) *why = r;
    return stream;
}

}  // namespace kelpo
