// The small dialog that edits a value by steps: the book's cut value and a move's score.
#pragma once

#include <cstdint>

namespace kelpo {

constexpr int CUT_VALUE_LOWER = -130, CUT_VALUE_UPPER = 130;
constexpr int SCORE_LOWER = -126, SCORE_UPPER = 126;

// What the user did in the dialog.
enum class ValueStep : uint8_t { Raise, Lower, Confirm, Cancel };

// The dialog as the book sees it; the screen draws it and turns clicks and keys into steps.
class ValueDialog {
  public:
    virtual ~ValueDialog() = default;
    // False when its window cannot be had.
    virtual bool open() = 0;
    // Shows the value with the dialog's prompt.
    virtual void show(int value) = 0;
    virtual ValueStep nextStep() = 0;
    virtual void close() = 0;
};

// Raise and lower step the value by 1 within lower..upper; confirm returns it; cancel returns
// the value passed in, as does a dialog that cannot open.
int editBookValue(ValueDialog& dialog, int value, int lower, int upper);

}  // namespace kelpo
