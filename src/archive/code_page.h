// Names from other systems in the program's font encoding (code page 437), and back for
// terminals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelpo {

// One ISO-8859-1 byte as the font's byte. Letters the code page lacks lose their accent; bytes
// with no sensible stand-in give 0. 0x89 is never produced: the font uses it as a thin space.
uint8_t latin1ToCodePage(uint8_t c);

// A font text as UTF-8, for printing; pictograms print as '?'.
std::string codePageToUtf8(std::string_view text);

}  // namespace kelpo
