// The program's key codes by name, as scripts write them ("F2", "Shift+F7", "Up", "s") and as
// the SDL backend produces them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelpo {

// BIOS scan codes of the extended keys.
constexpr int SCAN_F1 = 59;        // F1..F10 are 59..68
constexpr int SCAN_SHIFT_F1 = 84;  // Shift-F1..F10 are 84..93
constexpr int SCAN_CTRL_F1 = 94;   // Ctrl-F1..F10 are 94..103
constexpr int SCAN_ALT_F1 = 104;   // Alt-F1..F10 are 104..113
constexpr int SCAN_F11 = 133;      // F11, F12; then Shift, Ctrl, Alt pairs from 135
constexpr int SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
              SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81, SCAN_INS = 82, SCAN_DEL = 83;

enum KeyModifier { MOD_NONE = 0, MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

// Code of function key n (1..12) under one modifier (MOD_NONE, MOD_SHIFT, MOD_CTRL or MOD_ALT;
// with several, Alt wins over Ctrl over Shift, as the BIOS reports them).
int functionKeyCode(int n, int modifiers);

// Code of Alt with a letter or digit (256 + its scan code), 0 for other characters.
int altCharacterCode(char c);

// A key as written in a script: a single character (its code page 437 byte), a name (Esc, Enter,
// Space, Backspace, Tab, Home, End, Up, Down, Left, Right, PgUp, PgDn, Ins, Del, F1..F12) with
// optional "Shift+", "Ctrl+", "Alt+" prefixes (case does not matter). -1 when the text names no
// key.
int parseKeyName(std::string_view text);

// The code page 437 byte of a Unicode character (32..126, the accented letters and the few
// signs a keyboard types), 0 when the code page has none.
int cp437Byte(uint32_t unicode);

// Key codes of UTF-8 text, one per character; ok is false when a character has no byte or the
// text is not UTF-8 (those characters are left out).
std::vector<int> textKeyCodes(std::string_view utf8, bool* ok = nullptr);

// Modifier names of "hold": 2 Shift, 3 Ctrl, 4 Alt, 0 for anything else.
int parseModifierName(std::string_view text);

}  // namespace kelpo
