// Texts in fixed-size fields, as the records keep names and notes: NUL-terminated within the
// field, the rest of it 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelpo {

// Copies a text into a fixed field, cut to fit and terminated; the rest of the field is 0.
inline void setText(std::span<char> field, std::string_view text) {
    std::size_t i = 0;
    for (; i < text.size() && text[i] && i + 1 < field.size(); ++i) field[i] = text[i];
    for (; i < field.size(); ++i) field[i] = 0;
}
template <std::size_t N>
void setText(std::array<char, N>& field, const char* text) {
    setText(std::span<char>(field), text ? std::string_view(text) : std::string_view());
}

// The text of the `size`-byte field at `at`: up to its first NUL, or the whole field; what
// lies past the end of the bytes is not there.
inline std::string fixedText(std::span<const uint8_t> bytes, std::size_t at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && at + i < bytes.size() && bytes[at + i]; ++i)
        text += char(bytes[at + i]);
    return text;
}

}  // namespace kelpo
