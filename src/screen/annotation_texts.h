// The words and marks of what the analysis and the book show on the board, taken from the text
// pool so that they follow the language.
#pragma once

#include <string>

#include "search/analysis_view.h"

namespace kelpo {

struct NoteTexts {
    std::string mark, value;
};

// The mark (exact, or the depth's glyph and a degree sign) and the value ("%+d", or the word
// for a proved loss, win or draw); a blank square shows a blank for each.
NoteTexts noteTexts(const SquareNote& note);

// The reply beside a value: "pass", a blank, or an arrow and the square in lower case.
std::string boardReplyText(int reply);

// A book score: the book glyph, a thin blank and "%+4d".
std::string bookScoreText(int score);

}  // namespace kelpo
