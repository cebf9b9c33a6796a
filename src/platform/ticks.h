// The clock of the program: ticks of 1/18.2 s, as the PC's timer counted them.
#pragma once

#include <cstdint>

namespace kelpo {

constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;  // 18.2065
constexpr int32_t TICKS_PER_DAY = 1573040;                // the BIOS counter wraps at midnight

class Ticks {
  public:
    virtual ~Ticks() = default;
    // Ticks since an arbitrary origin; never goes backwards within a run.
    virtual int32_t now() = 0;
};

// Monotonic clock converted to ticks.
class SteadyTicks final : public Ticks {
  public:
    SteadyTicks();
    int32_t now() override;

  private:
    int64_t originNs_;
};

// Time that moves only when told to: tests and scripted runs.
class VirtualTicks final : public Ticks {
  public:
    int32_t now() override { return value_; }
    void advance(int32_t ticks) { value_ += ticks; }
    void set(int32_t ticks) { value_ = ticks; }

  private:
    int32_t value_ = 0;
};

}  // namespace kelpo
