// What every search call carries besides its records: the clock, the view and the node count.
#pragma once

#include <array>
#include <cstdint>

#include "search/analysis_view.h"
#include "search/search_clock.h"

namespace kelpo {

constexpr int REPLY_HINT_SLOTS = 36;

struct SearchContext {
    SearchContext(SearchClock& c, AnalysisView& v) : clock(c), view(v) {}
    SearchClock& clock;
    AnalysisView& view;
    // makeMoveEvaluated and makeMove calls plus the squares the last-empties solver plays.
    uint64_t nodes = 0;
    // One reply-order hint per root move of an analysis.
    std::array<int16_t, REPLY_HINT_SLOTS> replyHints{};
};

}  // namespace kelpo
