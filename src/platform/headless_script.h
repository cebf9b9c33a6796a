// Scripted input of headless runs, one event a line:
//   key F2 | key Shift+F7 | key s      one key code
//   type f5                            the characters of the rest of the line, one key each
//   click X Y | rclick X Y             left / right button pressed and released at (X, Y)
//   hold Ctrl | release                a modifier held alone (Shift, Ctrl, Alt), then let go
//   wait TICKS                         virtual time passes
//   sleep MS                           the next event is held back MS ms of real time
//   shot NAME.png | shot NAME.pcx      a picture of the screen
//   quit                               leave as after the exit command answered with yes
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelpo {

struct ScriptEvent {
    enum class Kind { Key, Click, RightClick, Hold, Release, Wait, Sleep, Shot, Quit };
    Kind kind = Kind::Key;
    int code = 0;  // key code, or held modifier 2..4
    int x = 0, y = 0;
    int ticks = 0;  // of a wait; the milliseconds of a sleep
    std::string path;
    int line = 0;  // where it was written
};

struct ScriptParse {
    std::vector<ScriptEvent> events;
    int errorLine = 0;  // 0 when the text was read whole
    std::string error;
    bool ok() const { return errorLine == 0; }
};

ScriptParse parseScript(std::string_view text);
// Reads and parses a script file; an unreadable file is reported as an error of line 1.
ScriptParse loadScript(const std::string& path);

}  // namespace kelpo
