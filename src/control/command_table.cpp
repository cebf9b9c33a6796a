#include "control/command_table.h"

#include <array>

namespace kelpo {

namespace {
using namespace commands;

constexpr std::array<CommandRow, 58> TABLE = {{
    {2001, 2001, exitProgram},
    {2011, 2014, stepGame},
    {2051, 2054, gameAnalysis},
    {2060, 2079, gameAnalysis},
    {2100, 2100, help},
    {2110, 2110, commands::newGame},
    {2120, 2120, toggle},
    {2130, 2130, toggle},
    {2141, 2146, analyse},
    {2153, 2153, gameAnalysis},
    {2155, 2155, gameAnalysis},
    {2160, 2160, toggle},
    {2203, 2203, setGameMode},
    {2206, 2206, setGameMode},
    {2209, 2209, setGameMode},
    {2212, 2212, setGameMode},
    {2220, 2220, nextLevel},
    {2225, 2225, forcedPass},
    {2231, 2231, link},
    {2233, 2233, link},
    {2241, 2242, timeLimit},
    {2243, 2243, clockSwitch},
    {2250, 2250, sound},
    {2310, 2310, enterRecord},
    {2311, 2311, runRecord},
    {2320, 2320, enterSetUp},
    {2321, 2321, leaveSetUp},
    {2330, 2330, loadFile},
    {2340, 2340, output},
    {2350, 2350, output},
    {2360, 2360, output},
    {2371, 2378, parking},
    {2381, 2384, output},
    {2410, 2410, backToBoard},
    {2430, 2430, gameAnalysis},
    {2440, 2444, orientation},
    {2445, 2445, rotateStrip},
    {2446, 2446, gameAnalysis},
    {2450, 2450, toggle},
    {2455, 2455, cutValue},
    {2460, 2460, addToBook},
    {2465, 2465, deleteBranch},
    {2470, 2470, commands::compactBook},
    {2480, 2480, toggle},
    {2490, 2490, language},
    {2600, 2600, setLevel},
    {2606, 2615, setLevel},
    {3001, 3007, database},
    {3010, 3012, database},
    {3021, 3036, database},
    {3052, 3053, database},
    {3060, 3069, database},
    {4101, 4101, playAtCursor},
    {4102, 4102, nothing},
    {4104, 4104, cycleSquare},
    {4110, 4112, setSquare},
    {4132, 4132, commands::clearRecordNumber},
    {4148, 4157, commands::typeRecordDigit},
}};
}  // namespace

std::span<const CommandRow> commandTable() {
    return TABLE;
}

int dispatchCommand(Session& s, int16_t code) {
    for (const CommandRow& row : TABLE)
        if (code >= row.first && code <= row.last) {
            row.handler(s, code);
            return 1;
        }
    return 0;
}

}  // namespace kelpo
