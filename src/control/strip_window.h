// The strips of small boards over the game shown (the database's and the game analysis's):
// which stack entries the window shows as the current entry moves, and the strip drawn again.
// The analysis screen shows twenty (span 19), the database ten (9).
#pragma once

#include <algorithm>
#include <cstdint>

namespace kelpo {

struct Session;

// The strip screen's boards and labels, refreshed each pass.
void refreshStripScreen(Session& s);

struct StripWindow {
    int16_t& index;  // currentIndex
    int16_t& first;
    int16_t& last;
    int length;  // gameLength
    int span;    // last - first at most

    // Home (toStart) or Left; false when already at entry 0.
    bool back(bool toStart) {
        if (index == 0) return false;
        index = int16_t(toStart ? 0 : index - 1);
        if (index < first) first = index;
        last = int16_t(std::min(first + span, length));
        return true;
    }
    // End (toEnd) or Right; false when already at the end of the game.
    bool forward(bool toEnd) {
        if (index >= length) return false;
        index = int16_t(toEnd ? length : index + 1);
        if (last < index) last = index;
        first = int16_t(std::max(last - span, 0));
        return true;
    }
    // A click on board k of the strip; false when it shows the current entry or nothing.
    bool pick(int k) {
        const int q = first + k;
        if (q == index || q > last) return false;
        index = int16_t(q);
        return true;
    }
};

}  // namespace kelpo
