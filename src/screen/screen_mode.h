// The screens of the program. Each is one bit, so that a hot zone can name the set of screens
// where it is live; 0 ends the main loop.
#pragma once

#include <cstdint>

namespace kelpo {

enum class ScreenMode : int16_t {
    None = 0,
    Board = 1,
    Record = 2,
    SetUp = 4,
    Database = 8,
    Spare = 16,  // belongs to no screen
    Analysis = 32,
};

// A set of screens, as the zone tables hold it.
using ModeSet = int16_t;
constexpr ModeSet ALL_MODES = 63;

constexpr ModeSet modeBit(ScreenMode m) {
    return static_cast<ModeSet>(m);
}
constexpr ModeSet operator|(ScreenMode a, ScreenMode b) {
    return ModeSet(modeBit(a) | modeBit(b));
}
constexpr ModeSet operator|(ModeSet set, ScreenMode m) {
    return ModeSet(set | modeBit(m));
}
// Every screen but those of `set`.
constexpr ModeSet allBut(ModeSet set) {
    return ModeSet(ALL_MODES & ~set);
}
constexpr bool liveIn(ModeSet set, ScreenMode m) {
    return (set & modeBit(m)) != 0;
}

}  // namespace kelpo
