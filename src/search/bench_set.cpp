#include "search/bench_set.h"

#include <array>
#include <vector>

#include "board/tables.h"

namespace kelpo {

namespace {

constexpr std::array<BenchCase, 1> CASES = {{
    {"---------------------------XO------OX--------------------------- X", AnalysisMode::BestValue,
     6},
}};

}  // namespace

std::span<const BenchCase> benchCases() {
    return CASES;
}

void loadBenchEdgeValues() {
    std::vector<uint8_t> bytes(65536);
    uint32_t s = 12345;
    for (auto& b : bytes) {
        s = s * 1103515245u + 12345u;
        b = uint8_t(int((s >> 16) % 41) - 20);
    }
    setEdgeValues(bytes.data(), bytes.size());
}

}  // namespace kelpo
