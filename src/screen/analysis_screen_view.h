// What an analysis draws on the play screen: its window with the "Esc" key cap, the spinning
// balls, and, for the analyses shown on the board, the cursor and the texts on each square.
#pragma once

#include <cstdint>

#include "screen/activity_indicator.h"
#include "screen/analysis_window.h"
#include "screen/board_display.h"
#include "screen/windows.h"
#include "search/analysis_view.h"

namespace kelpo {

class AnalysisScreenView final : public AnalysisView {
  public:
    // onBoard false: a silent analysis (the game analysis), which still shows its window.
    // Replies come as board squares and are written in the main board's view, like its labels.
    // showReplies is read on every annotation, so the switch takes effect at once.
    AnalysisScreenView(Screen& s, PlayDisplays& displays, BoardCursor& cursor,
                       ActivityIndicator& indicator, const int16_t& showReplies, bool onBoard)
        : s_(s),
          displays_(displays),
          cursor_(cursor),
          indicator_(indicator),
          showReplies_(showReplies),
          onBoard_(onBoard) {}
    ~AnalysisScreenView() override { closeAnalysisWindow(); }
    AnalysisScreenView(const AnalysisScreenView&) = delete;
    AnalysisScreenView& operator=(const AnalysisScreenView&) = delete;

    void openAnalysisWindow() override;
    void closeAnalysisWindow() override;
    void activityStep() override;
    bool hasDisplay() const override { return onBoard_; }
    int orientation() const override { return displays_[0].orientation; }
    void setDisplayCell(int viewCell, uint8_t content) override;
    void moveCursor(int viewRow, int viewColumn) override;
    void annotateSquare(const SquareNote& note, int viewRow, int viewColumn, int side) override;

  private:
    Screen& s_;
    PlayDisplays& displays_;
    BoardCursor& cursor_;
    ActivityIndicator& indicator_;
    const int16_t& showReplies_;
    bool onBoard_;
    BlockHandle window_;
};

}  // namespace kelpo
