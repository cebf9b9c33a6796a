// The keyboard and mouse services under the input loop: key codes with the held modifiers, and
// the pointer whose hiding and showing nest.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace kelpo {

// Key codes of the tables: characters are their byte, extended keys 256 + scan code.
namespace keys {
constexpr int16_t BACKSPACE = 8, ENTER = 13, ESC = 27, SPACE = 32;
constexpr int16_t HOME = 327, UP = 328, PGUP = 329, LEFT = 331, RIGHT = 333, END = 335, DOWN = 336,
                  PGDN = 337, DEL = 339;
constexpr int16_t SHIFT_HELD = 2, CTRL_HELD = 3, ALT_HELD = 4;
// n = 1..12
constexpr int16_t f(int n) {
    return int16_t(n <= 10 ? 314 + n : 378 + n);
}
constexpr int16_t shiftF(int n) {
    return int16_t(n <= 10 ? 339 + n : 380 + n);
}
constexpr int16_t ctrlF(int n) {
    return int16_t(n <= 10 ? 349 + n : 382 + n);
}
constexpr int16_t altF(int n) {
    return int16_t(n <= 10 ? 359 + n : 384 + n);
}
}  // namespace keys

// wait 0: do not wait; -1: until a key comes; n > 0: at most n changes of the tick count.
// With no key, the modifier held alone: 2 Shift, 3 Ctrl, 4 Alt, else 0.
int16_t readKey(Screen& s, int16_t wait);

void mouseReset(Screen& s);
void showMouse(Screen& s);
void hideMouse(Screen& s);

// The pointer hidden while a routine draws, shown again when it ends; hiding and showing nest.
class PointerHidden {
  public:
    explicit PointerHidden(Screen& s) : s_(s) { hideMouse(s_); }
    ~PointerHidden() { showMouse(s_); }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;

  private:
    Screen& s_;
};
// Buttons: bit 0 left, bit 1 right, bit 2 middle. Without a mouse: 0 and position (-1, -1).
void mouseState(Screen& s, int16_t& buttons, int16_t& x, int16_t& y);

// Lets the backend take in its window events.
void pumpEvents(Screen& s);

}  // namespace kelpo
