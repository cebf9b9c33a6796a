/*
 * Reads a line byte by byte, storing no more than INPUT_LINE_MAX of them.
 */
#include "app/cli/input_lines.h"

namespace kelpo::cli {

InputLine readInputLine(std::FILE* in, std::string& line) {
    line.clear();
    bool tooLong = false;
    int c = std::getc(in);
    // Only an EOF before any byte is End; a last line without a newline still counts.
    if (c == EOF) return InputLine::End;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        if (line.size() < INPUT_LINE_MAX)
            line.push_back(char(c));
        else
            tooLong = true;
    }
    if (tooLong) {
        line.clear();
        return InputLine::TooLong;
    }
    return InputLine::Line;
}

}  // namespace kelpo::cli
