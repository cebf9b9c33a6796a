// Whole-file reads with a size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelpo {

// Reads at most maxBytes; false when the file cannot be opened, cannot be read or is larger.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace kelpo
