// What kelpo-cli prints: the program's texts hold the font's bytes (the degree sign, faces,
// arrows, key caps); on their way to the terminal or the next program they become UTF-8.
#pragma once

#include <string_view>

namespace kelpo::cli {

// From here on every byte printed on stdout is converted from the font's encoding to UTF-8.
void printFontTextsAsUtf8();

// The contents of a file, printed on stdout as the file would hold them.
void printFileBytes(std::string_view bytes);

}  // namespace kelpo::cli
