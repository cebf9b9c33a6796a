// The tunes: their tones in order, and the lengths the program relies on.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "devices/speaker_sounds.h"

namespace kelpo {

namespace {
// Keeps the tones in the order played, so that a whole tune can be compared at once.
struct Log final : Speaker {
    void tone(int divisor, int ms) override { tones.emplace_back(divisor, ms); }
    std::vector<std::pair<int, int>> tones;
};
using Tones = std::vector<std::pair<int, int>>;
}  // namespace

// Entries with divisor 0 belong to the expected sequence, so leaving one out fails. Numbers 1 and
// 7 must play nothing at all.
TEST(SpeakerSounds, TheTunesToneByTone) {
    const struct {
        int tune;
        Tones tones;
    } cases[] = {
        {2, {{10847, 150}, {10238, 150}, {0, 150}, {9664, 150}, {9121, 150}}},
        {3, {{9121, 200}, {9664, 150}, {0, 150}, {10238, 150}, {10847, 150}}},
        {4,
         {{8126, 200},
          {7240, 300},
          {6833, 300},
          {6088, 300},
          {5424, 500},
          {6088, 200},
          {6833, 200},
          {7240, 500},
          {10847, 500}}},
        {5, {{8126, 500}, {8126, 400}}},
        {6, {{2000, 20}, {2500, 20}, {2000, 20}, {1000, 20}, {1500, 20}}},
        {1, {}},
        {7, {}},
    };
    for (const auto& c : cases) {
        Log log;
        playTune(&log, c.tune);
        EXPECT_EQ(log.tones, c.tones) << "tune " << c.tune;
    }
    // The length is the sum of the tones' times: five of 20 for tune 6, and for tune 4 200 + 3 *
    // 300 + 500 + 2 * 200 + 2 * 500 = 3000.
    EXPECT_EQ(tuneMilliseconds(6), 100);
    EXPECT_EQ(tuneMilliseconds(4), 3000);
    playTune(nullptr, 4);  // no speaker: nothing, and no crash
}

}  // namespace kelpo
