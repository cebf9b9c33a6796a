// Files the program writes are replaced whole: the new contents go to a temporary file in the
// same folder, reach the disk, and only then take the old file's place, so a crash or a power
// cut leaves the old file or the new one, never a cut one. What sits at the path is respected:
// a symbolic link is followed and stays a link, the old file's permission bits (and owner and
// group, where the process may set them) carry over, and a file made read-only or anything
// that is not a regular file is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kelpo {

enum class WriteError : uint8_t {
    None = 0,
    NotRegularFile,  // a directory, a device, ...: refused
    ReadOnly,        // the file is not writable: refused
    Exists,          // createFileOnce: a file is already there
    Create,          // the temporary file cannot be made (folder missing or not writable)
    Write,           // writing or syncing the data failed (a full disk)
    Replace,         // the temporary could not take the file's place
};

struct WriteResult {
    WriteError error = WriteError::None;
    int systemError = 0;  // errno of the call that failed, 0 when there was none

    bool ok() const { return error == WriteError::None; }
    explicit operator bool() const { return ok(); }
    // One line for the user: "the disk is full" style, with the system's reason.
    std::string message() const;
};

// Replaces (or creates) the file at `path` with `bytes`. Temporaries left by a killed run are
// removed by the next successful write of the same file.
WriteResult replaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
WriteResult replaceFile(const std::filesystem::path& path, std::string_view text);

// Creates the file only where there is none (Exists otherwise): the complete file appears at
// the path by a hard link, so an existing file is never touched, not even one that appeared
// while this one was being written.
WriteResult createFileOnce(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// For tests: the call that puts the temporary in place (std::rename unless set); nullptr
// restores it.
using RenameCall = int (*)(const char* from, const char* to);
void setRenameCallForTesting(RenameCall call);

}  // namespace kelpo
