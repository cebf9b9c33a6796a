// The two game clocks, the budget of the timed search and their seven-segment display. Time moves
// only inside clockTick.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"
#include "platform/speaker.h"
#include "platform/ticks.h"
#include "search/search_clock.h"

namespace kelpo {

constexpr int32_t TICKS_PER_MINUTE = 1092;
constexpr int32_t SEARCH_TIME_WRAP = 1092000;  // 1000 minutes
// The budget of a search that only the user stops (about 300 hours).
constexpr int32_t OPEN_SEARCH_BUDGET = 20000000;

// Bit 0 middle, 1 upper-left, 2 lower-left, 3 bottom, 4 lower-right, 5 upper-right, 6 top.
inline constexpr std::array<uint8_t, 32> segmentPatterns = {
    0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x72, 0x7F, 0x7B, 0x77, 0x1F, 0x4E, 0x3D, 0x4F, 0x47};

// Where the digits are painted: the screen's rectangle fill and pointer nesting; and the key
// cap on the screen a click on which stops a timed search.
class ClockView {
  public:
    virtual ~ClockView() = default;
    virtual void fillRect(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void hidePointer() = 0;
    virtual void showPointer() = 0;
    virtual bool onStopKey(int x, int y) const = 0;
};

struct ClockDevices {
    Ticks* ticks = nullptr;                 // required
    Keyboard* keyboard = nullptr;           // none: no key is ever waiting
    Mouse* mouse = nullptr;                 // none, or absent: no buttons at (-1, -1)
    Speaker* speaker = nullptr;             // none: silent
    ClockView* view = nullptr;              // none: nothing is drawn, no key cap is clicked
    const int16_t* soundEnabled = nullptr;  // gates the run-out beep (0 off); none: sound on
};

class GameClocks {
  public:
    explicit GameClocks(const ClockDevices& devices) : dev_(devices) {}

    void setRunningClock(int side) { runningSide = int16_t(side); }
    int32_t clockRemaining(int side) const { return remaining[side]; }
    int32_t clockLimit(int side) const { return limit[side]; }
    int16_t budgetLeftPercent() const;
    void setSearchTiming(bool on);
    void resetClocks();
    void setClockRemaining(int side, int32_t ticks);
    void setClockLimit(int side, int32_t ticks);
    void setSearchBudget(int32_t ticks);
    void clockTick();
    void drawClocks();
    void drawSegmentDigit(int value, int x, int y, int onColour, int offColour);

    int32_t limit[3] = {0, 0, 0};
    int32_t remaining[3] = {0, 0, 0};
    int16_t redrawClock[3] = {0, 0, 0};
    int32_t lastAccounted = 0;
    int32_t searchBudget = 0;
    int32_t searchElapsed = 0;
    int16_t redrawSearchTime = 0;
    int16_t runningSide = 0;
    int16_t searchTimingOn = 0;
    // 0 run, 3 budget spent, 27 the user interrupted; cleared by its readers.
    int16_t stopRequest = 0;

  private:
    void runOutBeep();
    void drawClockDigits(int32_t ticks, const int (&xs)[4], int on, int off);

    ClockDevices dev_;
};

// The searches' view of the clocks: tick() is clockTick, the stop request is the clocks' own.
class GameClocksSearchClock final : public SearchClock {
  public:
    explicit GameClocksSearchClock(GameClocks& clocks)
        : SearchClock(&clocks.stopRequest), clocks_(clocks) {}
    void tick() override { clocks_.clockTick(); }
    int16_t budgetLeftPercent() override { return clocks_.budgetLeftPercent(); }

  private:
    GameClocks& clocks_;
};

// A timed search on the clocks while the object lives: the budget set and the search timed from
// the start, the timing ended at the end (each with its tick of the clocks).
class TimedSearch {
  public:
    TimedSearch(GameClocks& clocks, int32_t budget) : clocks_(clocks) {
        clocks_.setSearchBudget(budget);
        clocks_.setSearchTiming(true);
    }
    ~TimedSearch() { clocks_.setSearchTiming(false); }
    TimedSearch(const TimedSearch&) = delete;
    TimedSearch& operator=(const TimedSearch&) = delete;

    SearchClock& clock() { return clock_; }

  private:
    GameClocks& clocks_;
    GameClocksSearchClock clock_{clocks_};
};

}  // namespace kelpo
