// Writes "K5Frasi.dat" from data/phrases/english.txt: for each translated text of the pool the
// Italian as the pool holds it and the English fitted to the same room with thin blanks. Refuses
// (exit 1) an unknown or repeated id, words that do not fit, a format that takes other numbers
// than the Italian, and a pair that would rewrite another text than its own or not restore the
// Italian pool byte for byte.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "font_text.h"
#include "screen/phrases.h"
#include "screen/text_pool.h"

namespace kelpo {
namespace {

bool fail(int line, const std::string& why) {
    std::fprintf(stderr, "make_phrases: line %d: %s\n", line, why.c_str());
    return false;
}

// The conversions of a printf format, in order.
std::string conversions(std::string_view text) {
    std::string c;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') {
            std::size_t j = i + 1;
            while (j < text.size() && std::strchr("+-0123456789 ", text[j])) ++j;
            if (j < text.size()) c += text.substr(i, j - i + 1);
            i = j;
        }
    return c;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

struct Pair {
    Text id;
    std::string italian, english;
};

bool readSource(const char* path, std::vector<Pair>& pairs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(0, std::string("cannot read ") + path);
    std::map<std::string, Text> ids;
#define TEXT(id, sign, words) ids[#id] = Text::id;
#define TS
#include "screen/text_pool_texts.h"
#undef TS
#undef TEXT
    std::map<int, int> seen;
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find(" = ");
        if (eq == std::string::npos) return fail(line, "not \"Id = English\"");
        const std::string name = trim(t.substr(0, eq));
        const auto it = ids.find(name);
        if (it == ids.end()) return fail(line, "no pool text " + name);
        const Text id = it->second;
        if (!seen.emplace(int(id), line).second) return fail(line, name + " given twice");
        std::string words;
        if (!tools::fontText(t.substr(eq + 3), words)) return fail(line, "a letter the font lacks");
        const std::string_view italian = italianText(id);
        const std::string_view sign = poolKeySign(id);
        if (sign.size() + words.size() > italian.size())
            return fail(line, name + ": \"" + t.substr(eq + 3) + "\" is " +
                                  std::to_string(sign.size() + words.size() - italian.size()) +
                                  " bytes longer than the Italian");
        if (conversions(words) != conversions(italian))
            return fail(line, name + ": the format takes other values than the Italian");
        std::string english = std::string(sign) + words;
        english.append(italian.size() - english.size(), '\x89');
        if (english == italian) return fail(line, name + ": the same as the Italian");
        pairs.push_back({id, std::string(italian), english});
    }
    return true;
}

std::string fileText(const std::vector<Pair>& pairs) {
    std::string out;
    for (const auto& p : pairs) out += p.italian + "\r\n" + p.english + "\r\n";
    return out;
}

// Applies the pairs one at a time as the program does and checks where each one lands.
bool simulate(const std::vector<Pair>& pairs) {
    std::vector<char> pool(TEXT_POOL_SIZE);
    for (int i = 0; i < TEXT_COUNT; ++i) {
        const auto t = italianText(Text(i));
        std::memcpy(pool.data() + poolOffset(Text(i)), t.data(), t.size());
    }
    const std::vector<char> original = pool;
    for (int language : {2, 1}) {
        for (const auto& p : pairs) {
            const std::string one = p.italian + "\r\n" + p.english + "\r\n";
            TextSource src{std::span(reinterpret_cast<const uint8_t*>(one.data()), one.size())};
            std::vector<char> before = pool;
            if (applyPhrasePairs(pool, src, int16_t(language)) != 1)
                return fail(0, "\"" + p.italian + "\" matches no text of the pool");
            // Only the pair's own text may change.
            const std::size_t a = poolOffset(p.id), b = a + poolRoom(p.id);
            for (std::size_t i = 0; i < pool.size(); ++i)
                if ((i < a || i >= b) && pool[i] != before[i])
                    return fail(0, "\"" + p.italian + "\" would rewrite the end of another text");
        }
    }
    if (pool != original) return fail(0, "applying twice does not restore the Italian");
    return true;
}

}  // namespace
}  // namespace kelpo

int main(int argc, char** argv) {
    using namespace kelpo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_phrases english.txt K5Frasi.dat\n");
        return 2;
    }
    std::vector<Pair> pairs;
    if (!readSource(argv[1], pairs) || !simulate(pairs)) return 1;
    const std::string text = fileText(pairs);
    if (const WriteResult w = replaceFile(argv[2], text); !w) {
        std::fprintf(stderr, "make_phrases: cannot write %s: %s\n", argv[2], w.message().c_str());
        return 1;
    }
    std::printf("make_phrases: %zu pairs\n", pairs.size());
    return 0;
}
