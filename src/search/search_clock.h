// What the searches see of time control: a tick to call as they go and the stop request it
// may raise (0 run, 3 budget spent, 27 the user interrupted).
#pragma once

#include <cstdint>

namespace kelpo {

constexpr int16_t STOP_NONE = 0;
constexpr int16_t STOP_BUDGET = 3;
constexpr int16_t STOP_USER = 27;
// Raised by the searches themselves when the records they were given are used up: what they
// found so far is not a result.
constexpr int16_t STOP_NO_ROOM = 1;

class SearchClock {
  public:
    // `stop` is the shared stop request; the clock that raises it owns it.
    explicit SearchClock(int16_t* stop) : stop_(stop) {}
    virtual ~SearchClock() = default;
    SearchClock(const SearchClock&) = delete;
    SearchClock& operator=(const SearchClock&) = delete;

    virtual void tick() = 0;
    // Share of the move's time budget not yet used.
    virtual int16_t budgetLeftPercent() = 0;

    int16_t stopRequest() const { return *stop_; }
    void clearStopRequest() { *stop_ = STOP_NONE; }
    void stopForLackOfRoom() { *stop_ = STOP_NO_ROOM; }

  protected:
    int16_t* stop_;
};

// Never stops and never runs out: the tools and most tests.
class NullSearchClock final : public SearchClock {
  public:
    NullSearchClock() : SearchClock(&stopValue) {}
    void tick() override {}
    int16_t budgetLeftPercent() override { return 100; }
    int16_t stopValue = STOP_NONE;
};

}  // namespace kelpo
