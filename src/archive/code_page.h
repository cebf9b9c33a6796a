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

// One byte of a font text as UTF-8, as the font draws it: letters and signs as themselves,
// arrows and faces as the arrows and faces of Unicode, a key cap as its key's name, the thin
// space as a blank. Bytes below 0x80 are themselves (the card suits excepted).
std::string_view fontGlyphUtf8(uint8_t byte);

// A font text as UTF-8, for printing.
std::string codePageToUtf8(std::string_view text);

// UTF-8 text from another program as the font's bytes: each character as the byte the font
// draws it with, else as ISO-8859-1's stand-in, else '?'. A byte that begins no UTF-8 character
// is taken as ISO-8859-1. codePageToUtf8 of a name's letters comes back as the same bytes.
std::string utf8ToCodePage(std::string_view text);

}  // namespace kelpo
