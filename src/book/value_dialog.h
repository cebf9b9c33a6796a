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
inline constexpr const char* CUT_VALUE_PROMPT = "Valore taglio in Db mosse ?  %+4d";
inline constexpr const char* SCORE_PROMPT = "Punteggio della mossa ?  %+4d";
constexpr int CUT_VALUE_LOWER = -130, CUT_VALUE_UPPER = 130;
constexpr int SCORE_LOWER = -126, SCORE_UPPER = 126;

class ValueDialog {
  public:
    virtual ~ValueDialog() = default;
    // Opens the window (105, 273)-(430, 300); false when it cannot be had.
    virtual bool open() = 0;
    // Writes the formatted prompt at (120, 290) over a cleared box 220 pixels wide.
    virtual void show(std::string_view text) = 0;
    // Waits for the next command code from the dialog's four buttons.
    virtual int nextCommand(const ValueButtons& buttons) = 0;
    virtual void close() = 0;
};

// `prompt` with its "%+4d" replaced by the value.
std::string formatValuePrompt(std::string_view prompt, int value);

// Raise and lower step the value by 1 within lower..upper; confirm returns it; cancel, or any
// code above confirm, returns the value passed in, as does a dialog that cannot open.
int editBookValue(ValueDialog& dialog, std::string_view prompt, int value, int lower, int upper,
                  const ValueButtons& buttons);

}  // namespace kelpo
