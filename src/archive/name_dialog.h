// The one dialog through which the user gives every name the program asks for: a file to load
// or write, a picture file, an opening, the notes line and the players' names.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "archive/name_list.h"
#include "screen/screen.h"

namespace kelpo {

struct NameDialogSetup {
    NameSources sources;
    // Asked before a file is written over: 1 yes, 0 no. Without one, the yes/no question.
    std::function<int(Screen&, const char*)> askYesNo;
    // Called on every poll while the dialog waits (the program's clocks go on).
    std::function<void()> idle;
    // Called when a name of the wrong form is refused (a picture that is not a ".PCX" file).
    std::function<void()> refused;
};

// `text` holds the initial text (cut to the kind's longest) and receives the chosen one
// without trailing blanks. 1 when a name was confirmed and, for the file kinds, the file passed
// its test; 0 when the user cancelled (the text is then empty) or the list memory could not
// be had (the text is then empty too) or the window could not be opened (the text is kept). A
// run that ends while the dialog is open leaves it as cancelled.
int chooseName(Screen& s, std::span<char> text, NameKind kind, const NameDialogSetup& setup = {});

// The tests the dialog makes before it accepts a file name. A file to read must be a regular
// file that opens; a file to write must be one that can be replaced whole: not a directory, not
// marked read-only, in a directory that is writable and not marked read-only. Nothing is
// created or changed by the test.
bool canReadFile(std::string_view name);
bool canReplaceFile(std::string_view name);
bool fileExists(std::string_view name);

}  // namespace kelpo
