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

// What the font draws for each byte from 0x80 on, as UTF-8: its letters and signs as the
// characters they are, its key caps as the key's name. The one table of the font's glyphs.
constexpr std::array<const char*, 128> fontUpperHalf = {
    "Ç",   "ü",   "é",  "â",   "ä",   "à",   "å",     "ç",    "ê",   " ",   "è",  "▦",  "⛶",
    "ì",   "░",   "⋮",  "↲",   "←",   "→",   "↑",     "↓",    "ò",   "û",   "ù",  "ÿ",  "Ö",
    "Ü",   "¢",   "£",  "¥",   "₧",   "ƒ",   "á",     "í",    "ó",   "ú",   "ñ",  "Ñ",  "ª",
    "º",   " ",   " ",  " ",   "½",   "¼",   "¡",     "«",    "»",   "▒",   "🏆",  "☻",  "☺",
    "©",   "⇈",   "⇊",  "Ini", "Fin", "Esc", "Shift", "Ctrl", "Alt", "Ins", "OK", "Pg", "Db",
    "Fn",  " ",   "↵",  "F1",  "F2",  "F3",  "F4",    "F5",   "F6",  "F7",  "F8", "F9", "F10",
    "F11", "F12", "10", "11",  "12",  "13",  "14",    "15",   "16",  "17",  "18", " ",  " ",
    " ",   "●",   "●",  "●",   "●",   "α",   "β",     "Γ",    "π",   "Σ",   "σ",  "µ",  "τ",
    "Φ",   "Θ",   "Ω",  "δ",   "∞",   "φ",   "ε",     "∩",    "≡",   "±",   "≥",  "≤",  "⌠",
    "⌡",   "÷",   "≈",  "°",   "∙",   "·",   "√",     "ⁿ",    "²",   "■",   " ",
};

}  // namespace

uint8_t latin1ToCodePage(uint8_t c) {
    if (c >= 32 && c < 127) return c;
    if (c >= 0xA0) return upperHalf[c - 0xA0];
    return 0;
}

std::string_view fontGlyphUtf8(uint8_t byte) {
    static constexpr std::array<const char*, 4> suits = {"♥", "♦", "♣", "♠"};
    static constexpr std::array<char, 128> ascii = [] {
        std::array<char, 128> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = char(i);
        return a;
    }();
    if (byte >= 0x80) return fontUpperHalf[byte - 0x80];
    if (byte >= 3 && byte <= 6) return suits[byte - 3];
    return {&ascii[byte], 1};
}

std::string codePageToUtf8(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out += fontGlyphUtf8(c);
    return out;
}

std::string utf8ToCodePage(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const std::size_t n = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool sequence = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; sequence && k < n; ++k)
            sequence = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!sequence) {
            // Not UTF-8: a byte of the ISO-8859-1 texts older programs write.
            const uint8_t b = latin1ToCodePage(c);
            out += b ? char(b) : '?';
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, n);
        i += n;
        // The byte the font draws as this character, else its ISO-8859-1 stand-in.
        uint8_t b = 0;
        for (int f = 0x80; f <= 0xFF && !b; ++f)
            if (f != 0x89 && fontUpperHalf[std::size_t(f - 0x80)] == character) b = uint8_t(f);
        const int point = n == 2 ? (c & 0x1F) << 6 | (character[1] & 0x3F) : 256;
        if (!b && point < 256) b = latin1ToCodePage(uint8_t(point));
        out += b ? char(b) : '?';
    }
    return out;
}

}  // namespace kelpo
