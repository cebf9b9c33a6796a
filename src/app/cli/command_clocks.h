// The clocks of a kelpo-cli search: the machine's steady time and nothing else (no keys, mouse,
// speaker or display). The search is timed against the budget while the object lives.
#pragma once

#include <cstdint>

#include "devices/game_clocks.h"
#include "platform/ticks.h"

namespace kelpo::cli {

class CommandClocks {
  public:
    explicit CommandClocks(int32_t budget) : timed_(reset(clocks_), budget) {}

    SearchClock& search() { return timed_.clock(); }

  private:
    static GameClocks& reset(GameClocks& clocks) {
        clocks.resetClocks();
        return clocks;
    }
    SteadyTicks ticks_;
    GameClocks clocks_{ClockDevices{&ticks_}};
    TimedSearch timed_;
};

}  // namespace kelpo::cli
