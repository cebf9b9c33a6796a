#include "screen/phrases.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/file_read.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

// Where the first terminator preceded by `search` lies, or -1.
std::ptrdiff_t findTail(std::span<const char> pool, const char* search, std::size_t length) {
    for (std::size_t end = length; end < pool.size(); ++end)
        if (pool[end] == 0 && std::memcmp(pool.data() + end - length, search, length) == 0)
            return std::ptrdiff_t(end);
    return -1;
}

// What a text asks of the values formatted into it: per conversion, the modifiers that change
// the kind or number of values taken and the conversion itself ("%%" asks nothing).
std::string conversions(const char* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < length && text[i + 1] == '%') {
            ++i;
            continue;
        }
        for (++i; i < length; ++i) {
            const char c = text[i];
            if (std::strchr("*hlLqjzt", c)) out += c;
            if (std::strchr("-+ #0123456789.*hlLqjzt", c) == nullptr) break;
        }
        out += i < length ? text[i] : '%';
        out += ';';
    }
    return out;
}

// A rewrite must leave the text asking for the same values: pool texts serve as formats, and a
// phrases file is the user's to edit.
bool keepsConversions(std::span<const char> pool, std::ptrdiff_t end, std::size_t length,
                      const char* replacement, std::size_t replacementLength) {
    std::ptrdiff_t start = end - std::ptrdiff_t(length);
    while (start > 0 && pool[std::size_t(start) - 1] != 0) --start;
    const std::size_t head = std::size_t(end - std::ptrdiff_t(length) - start);
    std::string before(pool.data() + start, head + length);
    std::string after(pool.data() + start, head);
    after.append(replacement, replacementLength);
    return conversions(before.data(), before.size()) == conversions(after.data(), after.size());
}

}  // namespace

int applyPhrasePairs(std::span<char> pool, TextSource& phrases, int16_t language) {
    int rewritten = 0;
    TextLineBuffer italian, english;
    while (!phrases.atEnd()) {
        const int italianLength = readTextLine(phrases, italian);
        const int englishLength = readTextLine(phrases, english);
        if (italianLength == 0 || englishLength == 0) continue;
        const char* search = language == 1 ? english : italian;
        const char* replacement = language == 1 ? italian : english;
        const std::size_t length = std::size_t(language == 1 ? englishLength : italianLength);
        const std::size_t replacementLength =
            std::size_t(language == 1 ? italianLength : englishLength);
        if (replacementLength > length) continue;
        const std::ptrdiff_t end = findTail(pool, search, length);
        if (end < 0) continue;
        if (!keepsConversions(pool, end, length, replacement, replacementLength)) continue;
        std::memcpy(pool.data() + (end - std::ptrdiff_t(length)), replacement,
                    replacementLength + 1);
        ++rewritten;
    }
    return rewritten;
}

int applyPhrases(int16_t language, const std::string& path) {
    // The file is read whole: it is small, and a bound keeps a stray huge file from taking
    // the memory.
    constexpr std::size_t LIMIT = 1 << 20;
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    if (!readFileStart(path, bytes, LIMIT, size)) return 0;
    TextSource source{bytes};
    return applyPhrasePairs(textPoolBytes(), source, language);
}

void switchLanguage(int16_t& language, const std::string& path) {
    language = int16_t(3 - language);
    applyPhrases(language, path);
}

}  // namespace kelpo
