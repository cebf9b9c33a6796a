#include <gtest/gtest.h>

#include "fakes.h"
#include "screen/font.h"

namespace kelpo {
namespace {

using test::FakeMachine;

TEST(Font, Placeholder) {
    EXPECT_EQ(fontGlyphs['A'][0], 7);
}

}  // namespace
}  // namespace kelpo
