/*
 * Maps written key names and UTF-8 text to the program's integer key codes. parseKeyName is the
 * widest entry: it collects modifier prefixes, then passes function keys to functionKeyCode, Alt
 * combinations to altCharacterCode and a character outside ASCII to textKeyCodes. textKeyCodes
 * decodes UTF-8 and asks cp437Byte for the byte of each character. The functions share constant
 * tables and keep no state between calls.
 */
#include "platform/key_names.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/input.h"

namespace kelpo {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so a char that may be signed
    // goes through unsigned char first.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Scan codes of the letter keys a..z on the PC keyboard.
constexpr std::array<int, 26> LETTER_SCANS = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct NamedKey {
    const char* name;
    int code;
};

// Names must be lower case here, since parseKeyName lowers its text before comparing.
constexpr NamedKey NAMED_KEYS[] = {
    {"esc", KEY_ESC},
    {"escape", KEY_ESC},
    {"enter", KEY_ENTER},
    {"return", KEY_ENTER},
    {"space", 32},
    {"backspace", 8},
    {"tab", 9},
    {"home", KEY_EXTENDED + SCAN_HOME},
    {"up", KEY_EXTENDED + SCAN_UP},
    {"pgup", KEY_EXTENDED + SCAN_PGUP},
    {"left", KEY_EXTENDED + SCAN_LEFT},
    {"right", KEY_EXTENDED + SCAN_RIGHT},
    {"end", KEY_EXTENDED + SCAN_END},
    {"down", KEY_EXTENDED + SCAN_DOWN},
    {"pgdn", KEY_EXTENDED + SCAN_PGDN},
    {"ins", KEY_EXTENDED + SCAN_INS},
    {"del", KEY_EXTENDED + SCAN_DEL},
};

// Code page 437 characters 0x80..0xAF and a few of 0xE0..0xFF that a keyboard can type.
constexpr uint16_t CP437_HIGH[48] = {0xC7,   0xFC,   0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB,
                                     0xE8,   0xEF,   0xEE, 0xEC, 0xC4, 0xC5, 0xC9, 0xE6, 0xC6, 0xF4,
                                     0xF6,   0xF2,   0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5,
                                     0x20A7, 0x192,  0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,
                                     0xBF,   0x2310, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB};
constexpr struct {
    uint16_t unicode;
    uint8_t byte;
} CP437_MORE[] = {{0xDF, 0xE1}, {0xB5, 0xE6}, {0xB1, 0xF1}, {0xF7, 0xF6},
                  {0xB0, 0xF8}, {0xB7, 0xFA}, {0xB2, 0xFD}, {0xA0, 0xFF}};

}  // namespace

int cp437Byte(uint32_t cp) {
    if (cp >= 32 && cp < 127) return int(cp);
    // The position in the table is the byte less 0x80, so its order matters: 0xE9 stands at index
    // 2 and gives 0x82.
    for (int i = 0; i < 48; ++i)
        if (CP437_HIGH[i] == cp) return 0x80 + i;
    for (const auto& m : CP437_MORE)
        if (m.unicode == cp) return m.byte;
    return 0;
}

std::vector<int> textKeyCodes(std::string_view utf8, bool* ok) {
    std::vector<int> codes;
    bool good = true;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = static_cast<unsigned char>(utf8[i++]);
        int more = 0;
        // A continuation byte with no lead, or a byte from 0xF8 up, starts no character. It is
        // skipped alone, and decoding resumes at the next byte.
        if (cp >= 0xF8 || (cp >= 0x80 && cp < 0xC0)) {
            good = false;
            continue;
        }
        // The masks strip the length bits of the lead byte, and more counts the continuation bytes
        // due. For C3 A9, 0xC3 leaves 3, and 3 * 64 + 0x29 is 0xE9.
        if (cp >= 0xF0) {
            cp &= 0x07;
            more = 3;
        } else if (cp >= 0xE0) {
            cp &= 0x0F;
            more = 2;
        } else if (cp >= 0xC0) {
            cp &= 0x1F;
            more = 1;
        }
        // Stops early at the end of the text or at a byte that continues nothing; that byte is not
        // consumed and is decoded next as a character of its own.
        for (; more > 0 && i < utf8.size() && (utf8[i] & 0xC0) == 0x80; --more)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        // A sequence cut short still has more above 0 and counts as having no byte.
        const int byte = more == 0 ? cp437Byte(cp) : 0;
        if (byte == 0)
            good = false;
        else
            codes.push_back(byte);
    }
    if (ok) *ok = good;
    return codes;
}

int functionKeyCode(int n, int modifiers) {
    if (n < 1 || n > 12) return -1;
    int which = 0;  // 0 plain, 1 Shift, 2 Ctrl, 3 Alt
    if (modifiers & MOD_ALT)
        which = 3;
    else if (modifiers & MOD_CTRL)
        which = 2;
    else if (modifiers & MOD_SHIFT)
        which = 1;
    if (n <= 10) {
        constexpr int FIRST[] = {SCAN_F1, SCAN_SHIFT_F1, SCAN_CTRL_F1, SCAN_ALT_F1};
        // Shift+F7 is 256 + 84 + 6 = 346.
        return KEY_EXTENDED + FIRST[which] + n - 1;
    }
    // F11 and F12 lie outside the runs of ten, in pairs per modifier: Ctrl+F12 is 256 + 133 + 4 +
    // 1 = 394.
    return KEY_EXTENDED + SCAN_F11 + 2 * which + (n - 11);
}

int altCharacterCode(char c) {
    const int u = std::tolower(static_cast<unsigned char>(c));
    if (u >= 'a' && u <= 'z') return KEY_EXTENDED + LETTER_SCANS[size_t(u - 'a')];
    // The digits run from 1 to 9 with 0 after them, so 0 needs its own line. Alt+3 is 256 + 120 +
    // 2 = 378.
    if (u >= '1' && u <= '9') return KEY_EXTENDED + 120 + (u - '1');
    if (u == '0') return KEY_EXTENDED + 129;
    return 0;
}

int parseKeyName(std::string_view text) {
    // Taken before any prefix or case handling, so "+" names itself and "S" (83) stays apart from
    // "s" (115).
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return static_cast<unsigned char>(text[0]);
    if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x80) {
        bool ok = false;
        const std::vector<int> codes = textKeyCodes(text, &ok);
        return ok && codes.size() == 1 ? codes[0] : -1;
    }
    int modifiers = MOD_NONE;
    for (;;) {
        const size_t plus = text.find('+');
        // A '+' at the very end is the key and not a separator: "Shift++" leaves "+" with
        // MOD_SHIFT set.
        if (plus == std::string_view::npos || plus + 1 >= text.size()) break;
        const std::string prefix = lower(text.substr(0, plus));
        if (prefix == "shift")
            modifiers |= MOD_SHIFT;
        else if (prefix == "ctrl")
            modifiers |= MOD_CTRL;
        else if (prefix == "alt")
            modifiers |= MOD_ALT;
        else
            return -1;
        text.remove_prefix(plus + 1);
    }
    const std::string name = lower(text);
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            // Testing n before it grows keeps it at 129 or less, so a long run of digits cannot
            // overflow. Numbers such as 99 that get through are refused by functionKeyCode.
            if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 12) return -1;
            n = 10 * n + (name[i] - '0');
        }
        return functionKeyCode(n, modifiers);
    }
    if (name.size() == 1) {
        const char c = name[0];
        // The comparisons want exactly one modifier, so "Ctrl+Shift+a" falls through to -1.
        if (modifiers == MOD_ALT) return altCharacterCode(c) ? altCharacterCode(c) : -1;
        // Ctrl with a letter gives its control character: Ctrl+C is 3.
        if (modifiers == MOD_CTRL && c >= 'a' && c <= 'z') return c - 'a' + 1;
        if (modifiers == MOD_SHIFT) return std::toupper(static_cast<unsigned char>(text[0]));
        return -1;
    }
    // The named keys have no codes with modifiers here, so "Shift+Tab" is refused rather than read
    // as plain Tab.
    if (modifiers != MOD_NONE) return -1;
    for (const NamedKey& k : NAMED_KEYS)
        if (name == k.name) return k.code;
    return -1;
}

// These are the numbers heldModifier reports, not the MOD_ bits. The 0 makes parseScript reject
// the hold line.
int parseModifierName(std::string_view text) {
    const std::string name = lower(text);
    if (name == "shift") return 2;
    if (name == "ctrl") return 3;
    if (name == "alt") return 4;
    return 0;
}

}  // namespace kelpo
