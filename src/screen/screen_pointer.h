// The screen's nesting pointer control, for the picture routines that hide the pointer while
// they draw.
#pragma once

#include "screen/input_devices.h"
#include "screen/pcx.h"

namespace kelpo {

class ScreenPointer final : public PointerHider {
  public:
    explicit ScreenPointer(Screen& s) : s_(s) {}
    void hideMouse() override { kelpo::hideMouse(s_); }
    void showMouse() override { kelpo::showMouse(s_); }

  private:
    Screen& s_;
};

// The sixteen colours as a picture header stores them.
inline PcxPalette standardPcxPalette() {
    PcxPalette p{};
    for (size_t k = 0; k < 16; ++k) {
        p[3 * k] = standardPalette[k].r;
        p[3 * k + 1] = standardPalette[k].g;
        p[3 * k + 2] = standardPalette[k].b;
    }
    return p;
}

}  // namespace kelpo
