// The line reader shared by every text file the program reads: game files, opening names,
// help and phrases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace kelpo {

constexpr int TEXT_LINE_MAX = 128;
using TextLineBuffer = char[TEXT_LINE_MAX + 1];

// A text held in memory, read from the front.
struct TextSource {
    std::span<const uint8_t> bytes;
    std::size_t position = 0;
    bool atEnd() const { return position >= bytes.size(); }
};

// Skips bytes below 32 other than tab (left-over line ends and blank lines), then stores bytes
// up to LF, CR or the end: tabs become blanks, other control bytes are dropped, and at most 128
// are kept (the rest of a longer line is read and dropped). Returns the length stored.
int readTextLine(TextSource& in, TextLineBuffer& buffer);
int readTextLine(std::FILE* file, TextLineBuffer& buffer);

}  // namespace kelpo
