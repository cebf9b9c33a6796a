// The position parser of kelpo-cli on any text: transcripts of any length, boards of any
// characters, whatever follows them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"

using namespace kelpo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = buildAllTables("/nonexistent") == 1;
    if (!tables) std::abort();
    static ParsedPosition parsed;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!parsePosition(text, parsed, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (parsed.index < 0 || parsed.index > 60) std::abort();
    const Position& p = parsed.position();
    if (p.emptyCount > 60 || discsOf(p, BLACK) + discsOf(p, WHITE) + p.emptyCount != 64)
        std::abort();
    // What is printed reads back as the same board.
    ParsedPosition again;
    if (!parsePosition(boardString(p), again, error)) std::abort();
    if (boardString(again.position()) != boardString(p)) std::abort();
    return 0;
}
