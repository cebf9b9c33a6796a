// The small dialog that edits a value by steps: the book's cut value and a move's score.
#pragma once

#include <string>
#include <string_view>

#include "base/command_codes.h"

namespace kelpo {

// The value dialog: the screen draws it and turns clicks and keys into command codes.
struct ValueButtons {
    int raise, lower, confirm, cancel;
};
inline constexpr ValueButtons CUT_VALUE_BUTTONS{
    code(Command::CutValueUp), code(Command::CutValueDown), code(Command::CutValueConfirm),
    code(Command::CutValueCancel)};
inline constexpr ValueButtons SCORE_BUTTONS{code(Command::ScoreUp), code(Command::ScoreDown),
                                            code(Command::ScoreConfirm),
                                            code(Command::ScoreCancel)};
constexpr int CUT_VALUE_LOWER = -130, CUT_VALUE_UPPER = 130;
constexpr int SCORE_LOWER = -126, SCORE_UPPER = 126;

class ValueDialog {
  public:
    virtual ~ValueDialog() = default;
    // Opens the window (105, 273)-(430, 300); false when it cannot be had.
    virtual bool open() = 0;
    // Writes its prompt with the value ("%+4d") at (120, 290) over a cleared box 220 pixels
    // wide; the prompt is the screen's, in the language of the moment.
    virtual void show(int value) = 0;
    // Waits for the next command code from the dialog's four buttons.
    virtual int nextCommand(const ValueButtons& buttons) = 0;
    virtual void close() = 0;
};

// Raise and lower step the value by 1 within lower..upper; confirm returns it; cancel, or any
// code above confirm, returns the value passed in, as does a dialog that cannot open.
int editBookValue(ValueDialog& dialog, int value, int lower, int upper,
                  const ValueButtons& buttons);

}  // namespace kelpo
