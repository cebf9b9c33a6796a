// Source texts of the data tools are UTF-8; the program's files hold font bytes.
#pragma once

#include <string>

namespace kelpo::tools {

// ë is the thin blank (0x89), \xNN any byte, and the accented letters and the degree sign
// become their code page 437 bytes. False for any other letter the font lacks.
inline bool fontText(const std::string& in, std::string& out) {
    struct Letter {
        const char* utf8;
        char font;
    };
    static const Letter letters[] = {
        {"\xC3\xAB", '\x89'}, {"\xC3\xA0", '\x85'}, {"\xC3\xA8", '\x8A'}, {"\xC3\xA9", '\x82'},
        {"\xC3\xAC", '\x8D'}, {"\xC3\xB2", '\x95'}, {"\xC3\xB9", '\x97'}, {"\xC2\xB0", '\xF8'}};
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    out.clear();
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char c = (unsigned char)in[i];
        if (c == '\\' && i + 3 < in.size() + 1 && in[i + 1] == 'x' && hex(in[i + 2]) >= 0 &&
            hex(in[i + 3]) >= 0) {
            out += char(hex(in[i + 2]) * 16 + hex(in[i + 3]));
            i += 4;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& l : letters)
            if (in.compare(i, 2, l.utf8) == 0) {
                out += l.font;
                i += 2;
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

}  // namespace kelpo::tools
