/*
 * Counts whole ticks since construction from the steady clock, dropping the fraction: 10 s gives
 * 182, and int32_t lasts over three years.
 */
#include "platform/ticks.h"

#include <chrono>

namespace kelpo {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyTicks::SteadyTicks() : originNs_(steadyNs()) {}

int32_t SteadyTicks::now() {
    const double seconds = double(steadyNs() - originNs_) / 1e9;
    return int32_t(seconds * TICKS_PER_SECOND);
}

}  // namespace kelpo
