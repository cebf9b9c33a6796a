// Where the clocks paint their seven-segment digits, and where a click stops a timed search:
// the screen itself.
#pragma once

#include "devices/game_clocks.h"
#include "screen/analysis_window.h"
#include "screen/input_devices.h"

namespace kelpo {

class ClockScreenView final : public ClockView {
  public:
    explicit ClockScreenView(Screen& s) : s_(s) {}
    void fillRect(int x1, int y1, int x2, int y2, int colour) override {
        kelpo::fillRect(s_, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(colour));
    }
    void hidePointer() override { hideMouse(s_); }
    void showPointer() override { showMouse(s_); }
    bool onStopKey(int x, int y) const override { return AnalysisWindowLayout::onStopKey(x, y); }

  private:
    Screen& s_;
};

}  // namespace kelpo
