// The language switch on an arbitrary phrases file: every text of the pool keeps its room and
// its terminator, and nothing outside the pool is written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "screen/phrases.h"
#include "screen/text_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelpo;
    // A copy of the pool with a guard after it.
    std::vector<char> pool(TEXT_POOL_SIZE + 16, '\x55');
    std::memcpy(pool.data(), textPoolBytes().data(), TEXT_POOL_SIZE);
    for (const int16_t language : std::initializer_list<int16_t>{2, 1}) {
        TextSource src{std::span(data, size)};
        applyPhrasePairs(std::span(pool.data(), TEXT_POOL_SIZE), src, language);
    }
    for (std::size_t i = TEXT_POOL_SIZE; i < pool.size(); ++i)
        if (pool[i] != '\x55') std::abort();
    // A rewrite never goes past the end of the text it matched, so every text still ends
    // where it ended.
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (pool[poolOffset(Text(i)) + poolRoom(Text(i))] != 0) std::abort();
    return 0;
}
