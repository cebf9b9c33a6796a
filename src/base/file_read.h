// Reading a file the user may have put anything in place of: whole, bounded, never throwing and
// never blocking. Only a regular file is read; a directory, a device or a pipe under a data
// file's name is refused, as is a file larger than its kind can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kelpo {

enum class ReadError : uint8_t {
    None = 0,
    Missing,         // nothing at the path (or it cannot be opened)
    NotRegularFile,  // a directory, a device, a pipe
    TooLarge,        // larger than the caller's bound
    Read,            // an error while reading
};

struct ReadResult {
    ReadError error = ReadError::None;
    int systemError = 0;  // errno of the call that failed, 0 when there was none

    bool ok() const { return error == ReadError::None; }
    explicit operator bool() const { return ok(); }
    // "is a directory" style, for one line of an error message.
    std::string message() const;
};

// The whole file into `out` (emptied on failure), at most maxBytes of it.
ReadResult readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         std::size_t maxBytes);

// The first `count` bytes, or fewer when the file is shorter; `size` the file's size. For
// readers that check a header before they take the body.
ReadResult readFileStart(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         std::size_t count, std::uint64_t& size);

// A stdio stream on a regular file for readers that go line by line or record by record
// ("rb", or "rb+" with `update`): opened without blocking, checked, then made blocking again;
// nullptr for anything else, the reason in `why` when given.
std::FILE* openRegularFile(const std::filesystem::path& path, bool update,
                           ReadResult* why = nullptr);

}  // namespace kelpo
