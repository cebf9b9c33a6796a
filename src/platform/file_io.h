// Whole-file reads with a size cap and writes that replace a file only once it is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelpo {

// Reads at most maxBytes; false when the file cannot be opened, cannot be read or is larger.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

// Writes the bytes to a temporary file beside path and renames it into place, so that a
// failure never leaves a half-written file under the real name. False on any failure.
bool writeFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kelpo
