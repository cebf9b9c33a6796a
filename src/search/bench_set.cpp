/*
 * Supplies ten fixed positions, each with a mode and a depth, and a reproducible edge table to
 * search them with. The proving cases carry depth 0 because analysisDepth ignores the figure for
 * their modes. Changing a case or the generator changes the node total.
 */
#include "search/bench_set.h"

#include <array>
#include <vector>

#include "board/tables.h"

namespace kelpo {

namespace {

// Midgame positions from 40 to 50 empty squares, then endgames: every mode but the timed one,
// whose work depends on the clock.
constexpr std::array<BenchCase, 10> CASES = {{
    {"------------------XX-------XXOO---OXOO----X-OXX----O------------ O", AnalysisMode::BestValue,
     9},
    {"----------OXX-----OOXX-----XX------XXO------OXO----OXXX-----XO-- O", AnalysisMode::AllValues,
     6},
    {"--X------XXX----X-OOXX---OXOXX-----OO------O-------------------- O", AnalysisMode::BestValue,
     10},
    {"----XO---OO-X----OOOX---XXXXOXO---XOOOX-----O------------------- X", AnalysisMode::BestValue,
     8},
    {"OOOOOOOOXOOXXX--XXOOXOO-XOXOOO--XOOOOX--XOOXOO--XOOOOO--XXXX---- O",
     AnalysisMode::BestEndgame, 0},
    {"--O-------OOX---OOOXXXO-OOOOXOXXXXXOOXOXXXXXXOOXX-XXXXOX--XXXX-- X",
     AnalysisMode::AllWinLossDraw, 0},
    {"--OOOO--X-OOOOO-XXOOXOXXXOXOXXXXXXXOXXXX-XXOXOXX--OXXX-X----X--- O",
     AnalysisMode::WinLossDraw, 0},
    {"XXXOXXXXOXXXXXXXOOXXXXXXOOOXXXXXOOOXXOO-OOOOO---OOOOOOO-OOOOOOO- X",
     AnalysisMode::AllEndgames, 0},
    {"OOO-XO-OOO--XOXXOXOXXOXXOOXOOOX-OXOOXXO-X-OOXXO-OXOXXO---OXXXXO- X",
     AnalysisMode::AllEndgames, 0},
    {"X-OOOO-XXXXXXXXXOXXOOOXXOOXOOOOX--XOX----XXXXXXXXOOOXXXX--OX--O- O",
     AnalysisMode::BestEndgame, 0},
}};

}  // namespace

std::span<const BenchCase> benchCases() {
    // The array has static storage, so the span stays valid for the whole run.
    return CASES;
}

void loadBenchEdgeValues() {
    std::vector<uint8_t> bytes(65536);
    uint32_t s = 12345;
    for (auto& b : bytes) {
        s = s * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat quickly. The
        // remainder 0 to 40 becomes -20 to 20: the first step gives 54236, remainder 34, byte 14.
        b = uint8_t(int((s >> 16) % 41) - 20);
    }
    setEdgeValues(bytes.data(), bytes.size());
}

}  // namespace kelpo
