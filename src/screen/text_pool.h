// The text pool: every text the interface shows, in one writable block of NUL-terminated font
// strings kept in a fixed order. Zone tables, dialogs and panels point into the pool, so the
// language switch, which rewrites texts in place, changes a text everywhere it is shown.
//
// To add a text, add a row to text_pool_texts.h (it says how) and use poolText(Text::Name).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelpo {

#define TS "\x89"

enum class Text : uint16_t {
#define TEXT(id, sign, words) id,
#include "screen/text_pool_texts.h"
#undef TEXT
    COUNT
};

constexpr int TEXT_COUNT = int(Text::COUNT);

namespace text_pool_detail {

struct Source {
    std::string_view sign;   // the key sign of a menu label, the same in every language
    std::string_view words;  // what a translation replaces
};

constexpr Source SOURCES[TEXT_COUNT] = {
#define TEXT(id, sign, words) {std::string_view(sign), std::string_view(words)},
#include "screen/text_pool_texts.h"
#undef TEXT
};

constexpr std::array<uint16_t, TEXT_COUNT + 1> offsets() {
    std::array<uint16_t, TEXT_COUNT + 1> o{};
    std::size_t at = 0;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        o[i] = uint16_t(at);
        at += SOURCES[i].sign.size() + SOURCES[i].words.size() + 1;
    }
    o[TEXT_COUNT] = uint16_t(at);
    return o;
}

constexpr auto OFFSETS = offsets();

}  // namespace text_pool_detail

#undef TS

constexpr std::size_t TEXT_POOL_SIZE = text_pool_detail::OFFSETS[TEXT_COUNT];

struct TextPool {
    char bytes[TEXT_POOL_SIZE];
};

// Starts with the Italian texts; only the language switch writes to it.
extern TextPool textPool;

// The text in the pool, as it reads now.
constexpr const char* poolText(Text id) {
    return &textPool.bytes[text_pool_detail::OFFSETS[std::size_t(id)]];
}

// Where a text starts in the pool, and how long its room is (its bytes before the terminator
// as built, which no rewrite changes).
constexpr std::size_t poolOffset(Text id) {
    return text_pool_detail::OFFSETS[std::size_t(id)];
}
constexpr std::size_t poolRoom(Text id) {
    return text_pool_detail::OFFSETS[std::size_t(id) + 1] - poolOffset(id) - 1;
}
// The key sign a menu label starts with ("" for other texts); the same in every language.
constexpr std::string_view poolKeySign(Text id) {
    return text_pool_detail::SOURCES[std::size_t(id)].sign;
}

// The pool as first built, Italian: for the tools that check the phrases against it.
std::string_view italianText(Text id);
// The whole pool, for the language switch.
std::span<char> textPoolBytes();

}  // namespace kelpo
