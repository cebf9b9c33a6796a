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

// Time that moves only when told to: tests and scripted runs. With a read rate set, every
// readsPerTick-th reading of the clock also moves it one tick, so that a program that only
// thinks (a timed search, which reads the clock as it goes) still sees its time run out, and
// a scripted run stays the same from run to run.
class VirtualTicks final : public Ticks {
  public:
    int32_t now() override {
        if (readsPerTick_ > 0 && ++reads_ >= readsPerTick_) {
            reads_ = 0;
            ++value_;
        }
        return value_;
    }
    void advance(int32_t ticks) { value_ += ticks; }
    void set(int32_t ticks) { value_ = ticks; }
    // 0 (the default): reading the clock never moves it.
    void setReadsPerTick(int32_t reads) {
        readsPerTick_ = reads;
        reads_ = 0;
    }

  private:
    int32_t value_ = 0;
    int32_t readsPerTick_ = 0;
    int32_t reads_ = 0;
};

}  // namespace kelpo
