/*
 * Reads text lines from memory or from a C file through one template, which sees either source as
 * a callable giving a byte or -1.
 */
#include "screen/text_line.h"

namespace kelpo {
namespace {

// next() returns the next byte or -1 at the end.
template <class Next>
int readLine(Next next, TextLineBuffer& buffer) {
    int c = next();
    while (c >= 0 && c < 32 && c != '\t') c = next();
    int n = 0;
    // A CR ends the line at once; the LF of a CR LF pair is skipped at the start of the next call.
    while (c >= 0 && c != '\n' && c != '\r') {
        if (c == '\t') c = ' ';
        if (c >= 32 && n < TEXT_LINE_MAX) buffer[n++] = char(c);
        c = next();
    }
    buffer[n] = 0;
    return n;
}

}  // namespace

int readTextLine(TextSource& in, TextLineBuffer& buffer) {
    return readLine([&in] { return in.atEnd() ? -1 : int(in.bytes[in.position++]); }, buffer);
}

int readTextLine(std::FILE* file, TextLineBuffer& buffer) {
    return readLine(
        [file] {
            const int c = std::fgetc(file);
            return c == EOF ? -1 : c;
        },
        buffer);
}

}  // namespace kelpo
