// Keyboard and mouse as the program sees them.
#pragma once

#include <cstdint>

namespace kelpo {

// Key codes: a character byte 1..255, or 256 + scan code for the extended keys (F1..F12 with and
// without Shift/Ctrl/Alt, arrows, Home, End, PgUp, PgDn, Del).
constexpr int KEY_EXTENDED = 256;
constexpr int KEY_ESC = 27;
constexpr int KEY_ENTER = 13;

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    virtual bool keyPending() = 0;  // a key waits to be read
    virtual int readKey() = 0;      // the next key code; 0 when none waits
    // Modifier held alone: 2 Shift, 3 Ctrl, 4 Alt, 0 none.
    virtual int heldModifier() = 0;
};

struct MouseState {
    int x = 0, y = 0;  // screen pixels
    int buttons = 0;   // bit 0 left, bit 1 right
};

class Mouse {
  public:
    virtual ~Mouse() = default;
    virtual bool present() = 0;
    virtual MouseState state() = 0;
    virtual void setPointerVisible(bool visible) = 0;
};

}  // namespace kelpo
