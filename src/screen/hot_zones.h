// Tables of hot zones: screen rectangles drawn as buttons, tied to keys and command codes, and
// the one-pass input poll that turns keys, clicks and serial bytes into commands.
#pragma once

#include <cstdint>

#include "base/command_codes.h"
#include "screen/screen.h"
#include "screen/screen_mode.h"

namespace kelpo {

constexpr int16_t ZONE_END = -10;  // x1 of the row that ends a table

struct HotZone {
    int16_t x1, y1, x2, y2;  // inclusive; all -1 for a row reached only by its key
    int16_t colours;         // low byte face, high byte light edge
    ModeSet modes;           // screen modes in which the row is live
    int16_t page;            // 0 every menu page, else only that page
    int16_t key;             // -1 none
    Command command;         // None does nothing
    int16_t style;           // 0 never drawn, 1..8 button looks
    int16_t drawnState;      // the look last drawn; 0 = not drawn yet
    const char* text;        // label, "" for none
    int16_t align;           // 0 left, 1 centred, 2 right, other: no label
};

// Where a right click on a button goes: the help shows the entry of that command and returns
// once the mouse buttons are released.
class HelpHandler {
  public:
    virtual ~HelpHandler() = default;
    virtual void showHelp(Screen& s, Command command) = 0;
};

// Where the input of a poll came from: a key (a modifier held alone included), a click, or the
// serial link, which is read whenever no key came, a byte or not.
enum class InputSource : int16_t { None, Key, Click, Link };

struct PolledInput {
    Command command = Command::None;  // of the row clicked or whose key came
    InputSource source = InputSource::None;
    int16_t key = 0;  // the key code, with source Key
};

// One pass over a table. serialPort 0 reads no link; 1 and 2 read COM1 and COM2 when no key or
// modifier came.
PolledInput pollInput(Screen& s, HotZone* table, ScreenMode mode, int16_t page, int16_t serialPort);

// The next pass redraws every live button.
void invalidateZones(HotZone* table);

// Shows every row of that command latched down (or up) from the next pass on.
void setZoneLatched(HotZone* table, Command command, int16_t down);

// state 1..8: bit 0 of state - 1 white label, bit 1 raised, bit 2 no face fill.
void drawButton(Screen& s, int16_t state, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                int16_t colours, const char* text, int16_t align);

}  // namespace kelpo
