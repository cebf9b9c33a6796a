#include "archive/code_page.h"

#include <array>

namespace kelpo {
namespace {

// ISO-8859-1 0xA0..0xFF to code page 437; plain letters where the code page has no accented form.
constexpr std::array<uint8_t, 96> upperHalf = {
    ' ',  0xAD, 0x9B, 0x9C, 0,    0x9D, '|',  0,    0,    0,    0xA6, 0xAE, 0xAA, '-',  0,    0,
    0xF8, 0xF1, 0xFD, 0,    0,    0xE6, 0,    0xFA, 0,    0,    0xA7, 0xAF, 0xAC, 0xAB, 0,    0xA8,
    'A',  'A',  'A',  'A',  0x8E, 0x8F, 0x92, 0x80, 'E',  0x90, 'E',  'E',  'I',  'I',  'I',  'I',
    'D',  0xA5, 'O',  'O',  'O',  'O',  0x99, 'x',  'O',  'U',  'U',  'U',  0x9A, 'Y',  'T',  0xE1,
    0x85, 0xA0, 0x83, 'a',  0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 'e',  0x8D, 0xA1, 0x8C, 0x8B,
    'd',  0xA4, 0x95, 0xA2, 0x93, 'o',  0x94, 0xF6, 'o',  0x97, 0xA3, 0x96, 0x81, 'y',  't',  0x98,
};

// Code page 437 0x80..0xAF as Unicode, for the letters above (0 elsewhere).
constexpr std::array<char16_t, 48> lettersBack = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', 0,    u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', 0,    0,
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', 0,    u'¬', u'½', u'¼', u'¡', u'«', u'»',
};

}  // namespace

uint8_t latin1ToCodePage(uint8_t c) {
    if (c >= 32 && c < 127) return c;
    if (c >= 0xA0) return upperHalf[c - 0xA0];
    return 0;
}

std::string codePageToUtf8(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        char32_t u = c < 128 ? c : 0;
        if (c >= 0x80 && c < 0xB0) u = lettersBack[c - 0x80];
        if (c == 0xE1) u = U'ß';
        if (c == 0x89) u = ' ';  // the font's thin space
        if (u == 0) u = '?';
        if (u < 0x80) {
            out += char(u);
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace kelpo
