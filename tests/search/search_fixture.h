// Random positions and a recording view for the search tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "search/analysis_view.h"
#include "search/search_clock.h"

namespace kelpo::test {

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 11);
    }
    int below(int n) { return int(next() % uint32_t(n)); }
};

// Edge values that are not all 0, so that the ordering keys differ and ties are rarer but occur.
inline void loadRandomEdgeValues(uint64_t seed) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    std::vector<uint8_t> bytes(65536);
    Rng rng(seed);
    for (auto& b : bytes) b = uint8_t(int8_t(rng.below(41) - 20));
    setEdgeValues(bytes.data(), bytes.size());
}

// A position reached by random play with `empties` squares left, side to move able to move.
// Returns false when the game ended first.
inline bool randomPosition(Rng& rng, int empties, Position& out) {
    auto stack = std::make_unique<PositionStack>();
    MoveList moves;
    resetGameState(*stack, moves);
    Position p = (*stack)[0];
    rebuildPosition(p);
    while (p.emptyCount > empties) {
        const int side = p.sideToMove;
        if (mobilityOf(p, side) == 0) {
            if (markLegalMoves(p, side ^ 3) == 0) return false;
            p.sideToMove = uint8_t(side ^ 3);
            continue;
        }
        int pick = rng.below(mobilityOf(p, side));
        for (int i = 0; i < p.emptyCount; ++i)
            if ((p.empties[i] & LEGAL_FLAG) && pick-- == 0) {
                Position next;
                playSquare(p, next, p.empties[i] & SQUARE_MASK);
                p = next;
                break;
            }
    }
    if (rng.below(3) == 0) rebuildPosition(p);  // the recount's list order, too
    const int side = p.sideToMove;
    if (mobilityOf(p, side) == 0) {
        if (markLegalMoves(p, side ^ 3) == 0) return false;
        p.sideToMove = uint8_t(side ^ 3);
    }
    out = p;
    return true;
}

// Every drawing step of an analysis as one line of text.
class RecordingView final : public AnalysisView {
  public:
    explicit RecordingView(bool display, int orientation = 1)
        : display_(display), orientation_(orientation) {}
    void openAnalysisWindow() override { log.push_back("open"); }
    void closeAnalysisWindow() override { log.push_back("close"); }
    void activityStep() override { ++steps; }
    bool hasDisplay() const override { return display_; }
    int orientation() const override { return orientation_; }
    void setDisplayCell(int cell, uint8_t content) override {
        log.push_back("cell " + std::to_string(cell) + " " + std::to_string(content));
    }
    void moveCursor(int row, int column) override {
        log.push_back("cursor " + std::to_string(row) + " " + std::to_string(column));
    }
    // "note CELL [mark] [value] SIDE REPLY", with the board's Italian texts.
    void annotateSquare(const SquareNote& n, int row, int column, int side) override {
        using Kind = SquareNote::Kind;
        std::string mark = " ", value = " ";
        if (n.kind == Kind::Exact) mark = "\xB8";
        if (n.kind == Kind::Depth)
            mark = {char(n.depth < 10 ? '0' + n.depth : 198 + n.depth), '\xF8'};
        if (n.kind == Kind::Exact || n.kind == Kind::Depth)
            value = (n.value >= 0 ? "+" : "") + std::to_string(n.value);
        if (n.kind == Kind::Loss) value = "perde\x89";
        if (n.kind == Kind::Win) value = "vince\x89";
        if (n.kind == Kind::Draw) value = "pari\x89\x89";
        log.push_back("note " + std::to_string(row * 8 + column) + " [" + mark + "] [" + value +
                      "] " + std::to_string(side) + " " + std::to_string(n.reply));
    }
    std::vector<std::string> log;
    int steps = 0;

  private:
    bool display_;
    int orientation_;
};

// Raises a stop request on the n-th tick.
class StopAfterTicks final : public SearchClock {
  public:
    StopAfterTicks(int n, int16_t code) : SearchClock(&value), left(n), code_(code) {}
    void tick() override {
        if (--left == 0) value = code_;
    }
    int16_t budgetLeftPercent() override { return budget; }
    int16_t value = 0;
    int left;
    int16_t budget = 100;

  private:
    int16_t code_;
};

}  // namespace kelpo::test
