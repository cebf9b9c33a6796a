/*
 * Builds the Italian pool at compile time and copies it into the writable pool, so the original
 * texts stay readable after a language switch.
 */
#include "screen/text_pool.h"

namespace kelpo {

namespace {

// The bytes must be laid down exactly as offsets() counts them: sign, words, terminator.
constexpr TextPool buildPool() {
    TextPool p{};
    std::size_t at = 0;
    for (const auto& s : text_pool_detail::SOURCES) {
        for (char c : s.sign) p.bytes[at++] = c;
        for (char c : s.words) p.bytes[at++] = c;
        p.bytes[at++] = 0;
    }
    return p;
}

constexpr TextPool ITALIAN = buildPool();

}  // namespace

TextPool textPool = ITALIAN;

std::string_view italianText(Text id) {
    return std::string_view(&ITALIAN.bytes[poolOffset(id)], poolRoom(id));
}

std::span<char> textPoolBytes() {
    return std::span<char>(textPool.bytes, TEXT_POOL_SIZE);
}

}  // namespace kelpo
