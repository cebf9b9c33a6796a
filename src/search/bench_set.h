// The fixed positions of `kelpo-cli bench`, whose total node count is the search's regression
// signature.
#pragma once

#include <cstdint>
#include <span>

#include "search/analysis.h"

namespace kelpo {

struct BenchCase {
    const char* board;  // 64 characters and the side to move
    AnalysisMode mode;
    int depth;
};

std::span<const BenchCase> benchCases();

// A fixed edge table, so that the signature does not depend on the data files at hand.
void loadBenchEdgeValues();

}  // namespace kelpo
