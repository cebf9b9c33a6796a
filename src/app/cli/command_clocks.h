// The clocks of a kelpo-cli search: the machine's steady time and nothing else (no keys, mouse,
// speaker or display). The search is timed against the budget while the object lives.
#pragma once

#include <cstdint>

#include "devices/game_clocks.h"
#include "platform/ticks.h"

namespace kelpo::cli {

class CommandClocks {
  public:
    explicit CommandClocks(int32_t budget) {
        clocks_.resetClocks();
        clocks_.setSearchBudget(budget);
        clocks_.setSearchTiming(true);
    }
    ~CommandClocks() { clocks_.setSearchTiming(false); }
    CommandClocks(const CommandClocks&) = delete;
    CommandClocks& operator=(const CommandClocks&) = delete;

    SearchClock& search() { return search_; }

  private:
    SteadyTicks ticks_;
    GameClocks clocks_{ClockDevices{&ticks_}};
    GameClocksSearchClock search_{clocks_};
};

}  // namespace kelpo::cli
