/*
 * Builds one database image out of a player table, a tournament table and any number of game
 * files. importWthor checks the files and each game, and gives players and tournament years new
 * numbers as the games first mention them. The converted games are collected aside, and the output
 * is laid out only once the totals are known to fit. Names are converted last, and only for the
 * records that the games use. checkWthorMoves also serves the exporter, and wthorUsedSize tells a
 * reader beforehand how much of a file matters.
 */
#include "archive/wthor_import.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "archive/code_page.h"
#include "archive/game_database.h"
#include "base/byte_fields.h"
#include "board/bitboard.h"

namespace kelpo {
namespace {

constexpr std::size_t HEADER = WTHOR_HEADER;
constexpr std::size_t JOU_RECORD = 20;
constexpr std::size_t TRN_RECORD = 26;
// Eight bytes of numbers and scores, then 60 move bytes.
constexpr std::size_t WTB_RECORD = 68;
// The last tournament record stays empty so that a reader scanning for the end of the table
// never runs into the player table.
constexpr int MAX_TOURNAMENTS = DB_TOURNAMENTS - 1;

// The format must take one %s and then at most two %ld, in that order; arguments it does not use
// are ignored. A longer message is cut at 255 characters.
std::string format(const char* fmt, const std::string& a, long b = 0, long c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, fmt, a.c_str(), b, c);
    return text;
}

// A name field as font bytes, cut to `room` characters; notes say what was changed.
std::string convertName(std::span<const uint8_t> field, std::size_t room, const char* what,
                        std::vector<std::string>& notes) {
    std::string name;
    bool replaced = false;
    for (uint8_t c : field) {
        if (c == 0) break;
        uint8_t mapped = latin1ToCodePage(c);
        if (mapped == 0) {
            mapped = '?';
            replaced = true;
        }
        name += char(mapped);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Noted before the cut, so that the message shows the whole name.
    if (replaced)
        notes.push_back(std::string(what) + " \"" + codePageToUtf8(name) +
                        "\": characters replaced by '?'");
    // Trailing spaces are already gone, so padding alone never counts as a cut. The cut itself can
    // end on a space, hence the second trim: "Anna Maria" with room for 5 becomes "Anna " and then
    // "Anna".
    if (name.size() > room) {
        notes.push_back(std::string(what) + " \"" + codePageToUtf8(name) + "\" cut to " +
                        std::to_string(room) + " characters");
        name.resize(room);
        while (!name.empty() && name.back() == ' ') name.pop_back();
    }
    if (name.empty()) name.assign(1, '?');  // an empty first byte would end the table for readers
    return name;
}

std::size_t recordSize(WthorKind kind) {
    return kind == WthorKind::Players       ? JOU_RECORD
           : kind == WthorKind::Tournaments ? TRN_RECORD
                                            : WTB_RECORD;
}

}  // namespace

std::size_t wthorUsedSize(std::span<const uint8_t> header, WthorKind kind) {
    // With too few bytes to read a count, the answer is the bare header size; the importer refuses
    // such a file by its length.
    if (header.size() < HEADER) return HEADER;
    // A player table announcing 100 records needs 16 + 100 * 20 = 2016 bytes.
    if (kind != WthorKind::Games)
        return HEADER + std::size_t(readU16(header, 8)) * recordSize(kind);
    // No database holds more than 65535 games: a file announcing more is read no further than
    // that, and refused as shorter than it says.
    const std::size_t games = std::min<std::size_t>(readU32(header, 4), 65536);
    return HEADER + games * WTB_RECORD;
}

namespace {

// The result 0 stands for an empty table as well as for a failure, so callers must test error and
// not the count. Bytes after the announced records are ignored.
std::size_t recordCount(const WthorFile& f, std::size_t record, std::string& error) {
    if (f.bytes.size() < HEADER) {
        error = f.name + ": shorter than its 16-byte header";
        return 0;
    }
    const std::size_t n = readU16(f.bytes, 8);
    if (f.bytes.size() < HEADER + n * record) {
        error =
            format("%s: the header promises %ld records, the file holds fewer", f.name, long(n));
        return 0;
    }
    return n;
}

}  // namespace

std::string checkWthorMoves(std::span<const uint8_t> moves) {
    // own is always the side to move; the two boards change places after each move instead of a
    // colour being tracked.
    Bits own = squareBit(28) | squareBit(35), opp = squareBit(27) | squareBit(36);
    std::size_t k = 0;
    for (; k < moves.size() && moves[k] != 0; ++k) {
        const int s = databaseSquare(moves[k]);
        if (s < 0) return "move " + std::to_string(k + 1) + " is not a square";
        // Passes are not stored, so they are inferred: a side without a legal move hands the turn
        // over. If the other side cannot move either, the game is over and the legality test below
        // rejects the move.
        if (legalMoves(own, opp) == 0) std::swap(own, opp);  // a pass
        if (!((legalMoves(own, opp) >> s) & 1))
            return "move " + std::to_string(k + 1) + " is not legal";
        const Bits f = flipsFor(s, own, opp);
        // The flipped discs and the new square are not yet in own, so XOR adds them there, while
        // it removes the flipped ones from opp.
        own ^= f | squareBit(s);
        opp ^= f;
        std::swap(own, opp);
    }
    // The first 0 ends the game and only zeros may follow. A game that stops early, even before
    // its first move, passes.
    for (; k < moves.size(); ++k)
        if (moves[k] != 0) return "a move follows the end of the game";
    return "";
}

ImportResult importWthor(const WthorFile& players, const WthorFile& tournaments,
                         std::span<const WthorFile> gameFiles, std::vector<uint8_t>& out) {
    ImportResult r;
    const std::size_t playerRecords = recordCount(players, JOU_RECORD, r.error);
    if (!r.error.empty()) return r;
    const std::size_t tournamentRecords = recordCount(tournaments, TRN_RECORD, r.error);
    if (!r.error.empty()) return r;

    // Each map gives the new index of a source number, and the order vector beside it gives the
    // way back when names are copied. An entry's index is its position in that vector, so the two
    // must grow together. Players met as 812, 40, 812 become 0, 1, 0.
    std::map<unsigned, int> playerIndex;                      // WTHOR number -> ours
    std::map<std::pair<unsigned, unsigned>, int> eventIndex;  // (tournament, year) -> ours
    std::vector<unsigned> playerOrder;
    std::vector<std::pair<unsigned, unsigned>> eventOrder;
    std::vector<std::array<uint8_t, DB_GAME_SIZE>> games;

    // The order of the files and of the games within them decides the order of the output and all
    // new numbers.
    for (const WthorFile& f : gameFiles) {
        if (f.bytes.size() < HEADER) {
            r.error = f.name + ": shorter than its 16-byte header";
            return r;
        }
        const uint32_t n = readU32(f.bytes, 4);
        const unsigned year = readU16(f.bytes, 10);
        const unsigned boardSize = f.bytes[12];
        // A size byte of 0 is accepted as an 8 by 8 board too.
        if (boardSize != 0 && boardSize != 8) {
            r.error = format("%s: board size %ld, not 8", f.name, long(boardSize));
            return r;
        }
        // Checked before the loop, so that each subspan of a record below stays inside the file.
        if (f.bytes.size() < HEADER + std::size_t(n) * WTB_RECORD) {
            r.error =
                format("%s: the header promises %ld games, the file holds fewer", f.name, long(n));
            return r;
        }
        if (year > 9999) {
            r.error = format("%s: year %ld has no 4-character tag", f.name, long(year));
            return r;
        }
        for (uint32_t g = 0; g < n; ++g) {
            const auto rec =
                std::span<const uint8_t>(f.bytes).subspan(HEADER + g * WTB_RECORD, WTB_RECORD);
            const unsigned t = readU16(rec, 0), black = readU16(rec, 2), white = readU16(rec, 4);
            const unsigned score = rec[6];
            // These numbers later select records in the two source tables, so they must be in
            // range before they are remembered.
            if (t >= tournamentRecords || black >= playerRecords || white >= playerRecords) {
                r.error = format("%s game %ld: a tournament or player number outside WTHOR.JOU/TRN",
                                 f.name, long(g));
                return r;
            }
            if (score > 64) {
                r.error = format("%s game %ld: score %ld", f.name, long(g), long(score));
                return r;
            }
            const std::string bad = checkWthorMoves(rec.subspan(8, 60));
            if (!bad.empty()) {
                r.error = format("%s game %ld: ", f.name, long(g)) + bad;
                return r;
            }
            auto number = [&](unsigned p) {
                // The size is read before the push, so a new player gets the index of the slot it
                // is about to fill; a known player leaves both containers unchanged.
                auto [it, added] = playerIndex.try_emplace(p, int(playerOrder.size()));
                if (added) playerOrder.push_back(p);
                return it->second;
            };
            // Black is numbered before white, which fixes the order of two players who are both
            // new.
            const int b = number(black), w = number(white);
            // Tournament and year form the key together: the same tournament played in 2019 and
            // 2020 takes two records.
            auto [ev, added] = eventIndex.try_emplace({t, year}, int(eventOrder.size()));
            if (added) eventOrder.push_back({t, year});

            std::array<uint8_t, DB_GAME_SIZE> game{};
            writeU16(game, 0, uint16_t(ev->second));
            // WTHOR's real score is black's discs with the empty squares given to the winner,
            // so white's discs are 64 minus it, as our record wants.
            game[2] = uint8_t(score);
            // A score of 40 gives 'N', 24 gives 'B' and 32 gives 'P'.
            game[3] = score > 32 ? 'N' : score < 32 ? 'B' : 'P';
            writeU16(game, 4, uint16_t(b));
            writeU16(game, 6, uint16_t(w));
            std::copy_n(rec.begin() + 8, 60, game.begin() + 8);
            games.push_back(game);
        }
    }

    // The limits are tested after all the games, so that the message can give the full number
    // needed.
    if (playerOrder.size() > std::size_t(DB_PLAYERS))
        r.error = "the games use " + std::to_string(playerOrder.size()) +
                  " players, the table holds " + std::to_string(DB_PLAYERS);
    else if (eventOrder.size() > std::size_t(MAX_TOURNAMENTS))
        r.error = "the games use " + std::to_string(eventOrder.size()) +
                  " tournament years, the table holds " + std::to_string(MAX_TOURNAMENTS);
    else if (games.size() > 65535)
        r.error = "there are " + std::to_string(games.size()) + " games, the file holds 65535";
    if (!r.error.empty()) return r;

    // The caller's buffer is first touched here, after the last check, so a failed import leaves
    // it as it was. Filling with 0 also ends the short names and blanks the unused table records.
    out.assign(DB_GAME_OFFSET + games.size() * DB_GAME_SIZE, 0);
    writeU16(out, 0, uint16_t(games.size()));
    writeU16(out, 2, uint16_t(playerOrder.size()));
    for (std::size_t i = 0; i < eventOrder.size(); ++i) {
        const auto [t, year] = eventOrder[i];
        const auto field = std::span<const uint8_t>(tournaments.bytes)
                               .subspan(HEADER + t * TRN_RECORD, TRN_RECORD);
        const std::string name = convertName(field, DB_TOURNAMENT_NAME, "tournament", r.notes);
        const std::size_t at = DB_TOURNAMENT_OFFSET + i * DB_TOURNAMENT_SIZE;
        std::copy(name.begin(), name.end(), out.begin() + long(at));
        char tag[8];
        // Padded to four digits, so the year 987 becomes "0987". Only those four characters are
        // copied, without the terminator.
        std::snprintf(tag, sizeof tag, "%04u", year);
        std::copy_n(tag, 4, out.begin() + long(at + 25));
    }
    for (std::size_t i = 0; i < playerOrder.size(); ++i) {
        const auto field = std::span<const uint8_t>(players.bytes)
                               .subspan(HEADER + playerOrder[i] * JOU_RECORD, JOU_RECORD);
        const std::string name = convertName(field, DB_NAME_LENGTH, "player", r.notes);
        std::copy(name.begin(), name.end(),
                  out.begin() + long(DB_PLAYER_OFFSET + i * DB_PLAYER_SIZE));
    }
    for (std::size_t g = 0; g < games.size(); ++g)
        std::copy(games[g].begin(), games[g].end(),
                  out.begin() + long(DB_GAME_OFFSET + g * DB_GAME_SIZE));

    // Tournament names repeat once per year; say each change once.
    std::sort(r.notes.begin(), r.notes.end());
    // unique removes only equal neighbours, so it relies on the sort; the notes therefore come out
    // in sorted order, not in table order.
    r.notes.erase(std::unique(r.notes.begin(), r.notes.end()), r.notes.end());
    r.ok = true;
    r.games = int(games.size());
    r.players = int(playerOrder.size());
    r.tournaments = int(eventOrder.size());
    return r;
}

}  // namespace kelpo
