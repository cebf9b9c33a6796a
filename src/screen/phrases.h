// The English interface, made at run time: the phrases file holds pairs of texts, Italian then
// English, and applying it rewrites every text of the pool that it names, in place, so that
// the pool reads in the language now selected.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screen/text_line.h"

namespace kelpo {

constexpr const char* PHRASES_FILE_NAME = "K5Frasi.dat";

// For each pair (empty lines skipped) the search text is the one not in `language` (1 Italian,
// 2 English); the first terminator of the pool preceded by it marks the match, which may be a
// whole text or the end of a longer one, and the other text of the pair is written over it with
// its terminator. A replacement longer than the search text would run into the text after it,
// so that pair is left out, and so is one that would change the values a format text takes
// ("%d" for "%s"). Returns the number of texts rewritten.
int applyPhrasePairs(std::span<char> pool, TextSource& phrases, int16_t language);

// The same on the text pool from the phrases file; a missing file changes nothing.
int applyPhrases(int16_t language, const std::string& path = PHRASES_FILE_NAME);

// The language switch: language becomes the other one and the pool follows it.
void switchLanguage(int16_t& language, const std::string& path = PHRASES_FILE_NAME);

}  // namespace kelpo
