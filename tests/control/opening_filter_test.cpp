#include <gtest/gtest.h>

#include <array>

#include "control/opening_filter.h"

namespace kelpo {
namespace {

TEST(BookOpeningFilter, MatchesTheOpeningUnderSymmetryOnly) {
    BookOpeningFilter filter;
    const std::array<int16_t, 2> perpendicular = {37, 43};  // f5 d6
    filter.prepare(perpendicular);
    // Database moves are 10 * row + column, counted from 1.
    EXPECT_TRUE(filter.matches(std::array<uint8_t, 2>{56, 64}));   // f5 d6
    EXPECT_TRUE(filter.matches(std::array<uint8_t, 2>{43, 35}));   // c4 e3, the half turn
    EXPECT_FALSE(filter.matches(std::array<uint8_t, 2>{56, 46}));  // f5 f4
    EXPECT_FALSE(filter.matches(std::array<uint8_t, 2>{56, 66}));  // f5 f6
}

}  // namespace
}  // namespace kelpo
