// Lines of text input (a suite file, the GTP commands on stdin), bounded: no input line can take
// more memory than the longest line a real input has, and a read error ends the input as its end
// does.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kelpo::cli {

constexpr std::size_t INPUT_LINE_MAX = 64 * 1024;

enum class InputLine { Line, TooLong, End };

// One line without its line end. A longer line is read to its end, dropped and reported as
// TooLong; End at the end of the input or on a read error.
InputLine readInputLine(std::FILE* in, std::string& line);

}  // namespace kelpo::cli
