// What every search call carries besides its records: the clock, the view, the node count and
// where the records it may write end.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "board/position.h"
#include "search/analysis_view.h"
#include "search/search_clock.h"

namespace kelpo {

class EndgameSolver;

// One slot per legal move of the root: a board given square by square can have as many legal
// moves as it has empty squares.
constexpr int REPLY_HINT_SLOTS = int(sizeof(Position::empties));

struct SearchContext {
    SearchContext(SearchClock& c, AnalysisView& v) : clock(c), view(v) {}
    SearchClock& clock;
    AnalysisView& view;
    // makeMoveEvaluated and makeMove calls plus the squares the last-empties solver plays.
    uint64_t nodes = 0;
    // One reply-order hint per root move of an analysis.
    std::array<int16_t, REPLY_HINT_SLOTS> replyHints{};
    // One past the last record the searches may write. Without room nothing is searched: a
    // node whose children do not fit makes none and raises the stop (STOP_NO_ROOM).
    const Position* roomEnd = nullptr;
    // The deep endgame solver the analysis hands its endgame root searches to; none: the plain
    // endgame search everywhere.
    EndgameSolver* solver = nullptr;

    void setRoom(std::span<Position> records) { roomEnd = records.data() + records.size(); }
};

}  // namespace kelpo
