// Names compared as DOS compared file and player names: the ASCII letters without regard to
// their case, every other byte as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelpo {

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

constexpr bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace kelpo
