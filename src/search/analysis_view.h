// The drawing steps of an analysis: the window with the "Esc" key cap, the cursor, the texts on
// each square, the activity indicator. The screen brings the real one; the tools use NullView.
#pragma once

#include <cstdint>

namespace kelpo {

// What openAnalysisWindow draws: the window, the "Esc" key cap a click on which stops the
// search (the clock polls the same rectangle), and the line beside it.
struct AnalysisWindowLayout {
    static constexpr int X1 = 180, Y1 = 400, X2 = 500, Y2 = 434;
    static constexpr int FRAME = 15, FILL = 7, BORDER = 7, SHADOW = 5;
    static constexpr int KEY_X1 = 200, KEY_X2 = 247, KEY_BASE_Y = 426, KEY_COLOURS = 0x0C04;
    static constexpr const char* KEY_LABEL = "Esc";
    static constexpr int TEXT_X = 260, TEXT_Y = 421;
    static constexpr const char* TEXT = "per interrompere la Valutazione";
};

class AnalysisView {
  public:
    virtual ~AnalysisView() = default;

    // Opened and closed on every analysis, with or without a board display.
    virtual void openAnalysisWindow() = 0;
    virtual void closeAnalysisWindow() = 0;
    // One step of the spinning balls, after every root child of a search.
    virtual void activityStep() = 0;

    // False: a silent analysis, nothing below is called.
    virtual bool hasDisplay() const = 0;
    // The main board's orientation: squares are mapped through it before they are drawn.
    virtual int orientation() const = 0;
    virtual void setDisplayCell(int viewCell, uint8_t content) = 0;
    virtual void moveCursor(int viewRow, int viewColumn) = 0;
    // mark and value are font byte strings; reply is a square, -1 pass, -2 blank.
    virtual void annotateSquare(const char* mark, const char* value, int viewRow, int viewColumn,
                                int colour, int reply) = 0;
};

class NullAnalysisView final : public AnalysisView {
  public:
    void openAnalysisWindow() override {}
    void closeAnalysisWindow() override {}
    void activityStep() override {}
    bool hasDisplay() const override { return false; }
    int orientation() const override { return 1; }
    void setDisplayCell(int, uint8_t) override {}
    void moveCursor(int, int) override {}
    void annotateSquare(const char*, const char*, int, int, int, int) override {}
};

}  // namespace kelpo
