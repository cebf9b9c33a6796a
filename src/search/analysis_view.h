// The drawing steps of an analysis: the window with the "Esc" key cap, the cursor, what each
// square shows, the activity indicator. The search says what a square shows; the view chooses
// the words and marks. The screen brings the real one; the tools use NullAnalysisView.
#pragma once

#include <cstdint>

namespace kelpo {

// What one square shows after its move was searched.
struct SquareNote {
    enum class Kind : uint8_t {
        Blank,  // nothing
        Exact,  // an exact disc margin: the exact mark and the value
        Depth,  // a midgame value: the depth it was searched to and the value
        Loss,   // proved lost, won or drawn: the word alone
        Win,
        Draw
    };
    Kind kind = Kind::Blank;
    int depth = 0;
    int value = 0;
    int reply = -2;  // a square, -1 pass, -2 blank

    bool operator==(const SquareNote&) const = default;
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
    // side: the side to move of the analysed position, whose colour the texts take.
    virtual void annotateSquare(const SquareNote& note, int viewRow, int viewColumn, int side) = 0;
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
    void annotateSquare(const SquareNote&, int, int, int) override {}
};

// A view without a window that keeps what the squares are given to show, on an unturned board
// (view cells are squares); only annotateSquare is left to write.
class SquareNotesView : public AnalysisView {
  public:
    void openAnalysisWindow() override {}
    void closeAnalysisWindow() override {}
    void activityStep() override {}
    bool hasDisplay() const override { return true; }
    int orientation() const override { return 1; }
    void setDisplayCell(int, uint8_t) override {}
    void moveCursor(int, int) override {}
};

}  // namespace kelpo
