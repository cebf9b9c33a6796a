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
        if (z.command != Command::None) codes.insert(code(z.command));
    }
    return codes;
}

template <class Rows>
int rowsOf(const Rows& rows, int c) {
    int n = 0;
    for (const auto& r : rows) n += inRun(Command(c), r.first, r.count);
    return n;
}

template <class Rows>
void expectEveryRowReached(const Rows& rows, const std::set<int>& zones) {
    for (const auto& r : rows) {
        EXPECT_GT(r.count, 0);
        for (int k = 0; k < r.count; ++k)
            EXPECT_TRUE(zones.count(code(r.first + k))) << "row code " << code(r.first + k);
    }
}
}  // namespace

// Below 2000 the codes run while the loop waits; from 2000 on, after it. Each code has its row
// in the one table of its kind.
TEST(CommandTable, EveryZoneCodeHasItsRowAndEveryRowAZone) {
    const std::set<int> zones = zoneCodes();
    for (int c : zones) {
        const bool waiting = c < code(Command::Exit);
        EXPECT_EQ(rowsOf(commandTable(), c), waiting ? 0 : 1) << "code " << c;
        EXPECT_EQ(rowsOf(waitingTable(), c), waiting ? 1 : 0) << "code " << c;
    }
    expectEveryRowReached(commandTable(), zones);
    std::set<int> withRelease = zones;
    withRelease.insert(code(Command::None));  // a poll with nothing: a held page is let go
    expectEveryRowReached(waitingTable(), withRelease);
}

}  // namespace kelpo
