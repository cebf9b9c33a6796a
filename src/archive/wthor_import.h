// Conversion of the public WTHOR tournament files into "K5THOR.DBA".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelpo {

struct WthorFile {
    std::string name;  // for messages
    std::vector<uint8_t> bytes;
};

struct ImportResult {
    bool ok = false;
    std::string error;               // why nothing was written
    std::vector<std::string> notes;  // what was changed to fit: cut names, replaced characters
    int games = 0;
    int players = 0;
    int tournaments = 0;
};

enum class WthorKind { Players, Tournaments, Games };
constexpr std::size_t WTHOR_HEADER = 16;

// How many bytes of a file of this kind the importer reads, from its first WTHOR_HEADER bytes:
// the header and the records it announces. Readers take no more than this from a file.
std::size_t wthorUsedSize(std::span<const uint8_t> header, WthorKind kind);

// Replays the 60 move bytes of a game from the standard start; "" when every move is legal and
// nothing follows the last one, else why not.
std::string checkWthorMoves(std::span<const uint8_t> moves);

// Players and tournaments are renumbered in order of first use, a tournament record per
// tournament and year (the year as its tag). Every game is replayed; an index out of range,
// a move that is not legal or a table that overflows fails the whole conversion.
ImportResult importWthor(const WthorFile& players, const WthorFile& tournaments,
                         std::span<const WthorFile> gameFiles, std::vector<uint8_t>& out);

}  // namespace kelpo
