// The command table against the zone table: every code a zone or key can give has its handler,
// and every handler row is reached from some zone or key.
#include <gtest/gtest.h>

#include <set>

#include "control/command_table.h"
#include "screen/zone_tables.h"

namespace kelpo {

namespace {
std::set<int> zoneCodes() {
    std::set<int> codes;
    for (const HotZone& z : mainZones) {
        if (z.x1 == ZONE_END) break;
        if (z.command != 0) codes.insert(z.command);
    }
    return codes;
}

// Codes the main loop handles itself: below 2000 inside the input loop (pages, cursor, typed
// coordinates), and the clicks on the main board's squares, which become 4100 + the screen.
bool loopCode(int c) {
    return c < code(Command::Exit) || inRun(Command(c), Command::BoardSquare, 64);
}
}  // namespace

TEST(CommandTable, EveryZoneCodeHasItsRowAndEveryRowAZone) {
    const std::set<int> zones = zoneCodes();
    for (int c : zones) {
        if (loopCode(c)) continue;
        int rows = 0;
        for (const CommandRow& r : commandTable()) rows += inRun(Command(c), r.first, r.count);
        EXPECT_EQ(rows, 1) << "code " << c;
    }
    for (const CommandRow& r : commandTable()) {
        EXPECT_GT(r.count, 0);
        for (int k = 0; k < r.count; ++k)
            EXPECT_TRUE(zones.count(code(r.first + k))) << "row code " << code(r.first + k);
    }
}

}  // namespace kelpo
