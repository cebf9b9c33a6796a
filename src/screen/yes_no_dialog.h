// The yes/no question in a small window.
#pragma once

#include "screen/screen.h"

namespace kelpo {

// Asks the question and waits: 1 for yes, 0 for no or Esc. The keys are the first letters of
// the buttons' labels as they read now (upper and lower case), so a translation brings its own.
// When the window cannot be opened, or the program is being closed, the answer is 0: nothing
// the question guards is done.
int askYesNo(Screen& s, const char* question);

}  // namespace kelpo
