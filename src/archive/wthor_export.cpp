/*
 * Turns the database image into the byte images of WTHOR files, in memory only. exportWthor writes
 * the two name tables first, because the tournament pass also collects the year of each
 * tournament, which the games need afterwards. It then checks each chosen game, packs it into a
 * 68-byte record and groups neighbouring games of one year into a run. Each run finally becomes
 * one file with its own header.
 */
#include "archive/wthor_export.h"

#include <array>
#include <cstdio>

#include "archive/code_page.h"
#include "base/byte_fields.h"

namespace kelpo {
namespace {

constexpr std::size_t JOU_RECORD = 20;
constexpr std::size_t TRN_RECORD = 26;
constexpr std::size_t WTB_RECORD = 68;

// The ISO-8859-1 byte the importer turns into this font byte; 0 when there is none. Plain
// ASCII stays itself.
uint8_t latin1Of(uint8_t c) {
    // Built once, on the first call, by running latin1ToCodePage backwards. Counting down lets the
    // lowest Latin-1 byte win where several share a font byte, and the second loop then gives
    // ASCII characters that map to themselves priority over any other source. Bytes without a font
    // form all land in t[0], which is cleared so that 0 keeps meaning "none".
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int l = 255; l >= 32; --l)
            if (l != 127) t[latin1ToCodePage(uint8_t(l))] = uint8_t(l);
        for (int a = 32; a < 127; ++a)
            if (latin1ToCodePage(uint8_t(a)) == a) t[std::size_t(a)] = uint8_t(a);
        t[0] = 0;
        return t;
    }();
    return table[c];
}

std::vector<uint8_t> header(WthorDate d, uint32_t n1, uint16_t n2, uint16_t year, uint8_t size) {
    // Century and year of the century go into separate bytes: 2021 is stored as 20 and 21. n1
    // counts games and n2 counts name records; each file uses one and leaves the other 0.
    std::vector<uint8_t> h(WTHOR_HEADER, 0);
    h[0] = uint8_t(d.year / 100);
    h[1] = uint8_t(d.year % 100);
    h[2] = uint8_t(d.month);
    h[3] = uint8_t(d.day);
    writeU32(h, 4, n1);
    writeU16(h, 8, n2);
    writeU16(h, 10, year);
    h[12] = size;
    return h;
}

void appendName(std::vector<uint8_t>& out, const std::string& name, std::size_t record,
                const char* what, std::vector<std::string>& notes) {
    // The record is added zeroed and the loop stops one byte short of its end, so a name always
    // has a terminating 0: a 20-byte player record takes at most 19 characters.
    const std::size_t at = out.size();
    out.resize(at + record, 0);
    bool replaced = false;
    for (std::size_t i = 0; i < name.size() && i + 1 < record; ++i) {
        uint8_t l = latin1Of(uint8_t(name[i]));
        if (l == 0) {
            l = '?';
            replaced = true;
        }
        out[at + i] = l;
    }
    if (replaced)
        notes.push_back(std::string(what) + " \"" + codePageToUtf8(name) +
                        "\": characters without an ISO-8859-1 form written as '?'");
}

std::string gameError(int g, const std::string& why) {
    return "game " + std::to_string(g) + ": " + why;
}

}  // namespace

ExportResult exportWthor(const DatabaseImage& db, std::span<const int> games, WthorDate created) {
    ExportResult r;
    const int players = db.playerCount();
    const int tournaments = db.tournamentCount();

    // Every tournament record: its name, and its tag as the year of its games.
    std::vector<uint16_t> years(std::size_t(tournaments), 0);
    r.tournaments = {"WTHOR.TRN", header(created, 0, uint16_t(tournaments), 0, 0)};
    for (int t = 0; t < tournaments; ++t) {
        const std::string line = db.tournamentLine(t);
        const bool year =
            line.size() >= 5 && line[4] == ' ' && line.find_first_not_of("0123456789") == 4;
        // The test wants exactly four digits and then a space: "2021 Open" gives the year 2021 and
        // the name "Open". It also guarantees that the stoi and both substr calls below are valid.
        if (!year) {
            r.error = "tournament " + std::to_string(t) + " \"" + codePageToUtf8(line) +
                      "\": its tag is not a year, which is all a WTHOR file keeps";
            return r;
        }
        years[std::size_t(t)] = uint16_t(std::stoi(line.substr(0, 4)));
        appendName(r.tournaments.bytes, line.substr(5), TRN_RECORD, "tournament", r.notes);
    }
    r.players = {"WTHOR.JOU", header(created, 0, uint16_t(players), 0, 0)};
    for (int p = 0; p < players; ++p)
        appendName(r.players.bytes, db.playerName(p), JOU_RECORD, "player", r.notes);

    // Runs of games of one year, in the database's order.
    struct Run {
        uint16_t year;
        std::vector<uint8_t> records;
        uint32_t count = 0;
    };
    // Only neighbours are merged: games of 2020, 2020, 2021, 2020 make three runs, since joining
    // the last to the first would change the order of the games.
    std::vector<Run> runs;
    for (int g : games) {
        if (g < 0 || g >= db.gameCount()) {
            r.error = gameError(g, "not in the database");
            return r;
        }
        const DatabaseGame game = db.game(g);
        if (game.tournament < 0 || game.tournament >= tournaments || game.black < 0 ||
            game.black >= players || game.white < 0 || game.white >= players) {
            r.error = gameError(g, "a tournament or player number outside the tables");
            return r;
        }
        if (game.blackDiscs > 64) {
            r.error = gameError(g, "black's discs " + std::to_string(game.blackDiscs));
            return r;
        }
        // The importer applies the same replay to each game, so a game refused here would be
        // refused there too.
        if (const std::string bad = checkWthorMoves(game.moves); !bad.empty()) {
            r.error = gameError(g, bad);
            return r;
        }
        // The importer derives the letter from the discs by this same rule, so a differing letter
        // would not survive a round trip. That is worth a note but does not stop the export.
        const char letter = game.blackDiscs > 32 ? 'N' : game.blackDiscs < 32 ? 'B' : 'P';
        if (game.result != letter)
            r.notes.push_back(gameError(g,
                                        "its result letter does not follow its discs; "
                                        "WTHOR keeps only the discs"));
        const uint16_t year = years[std::size_t(game.tournament)];
        if (runs.empty() || runs.back().year != year) runs.push_back({year, {}, 0});
        Run& run = runs.back();
        const std::size_t at = run.records.size();
        run.records.resize(at + WTB_RECORD, 0);
        // Taken after the resize, which may move the vector's storage; the span must not outlive
        // this game.
        const std::span<uint8_t> rec(&run.records[at], WTB_RECORD);
        writeU16(rec, 0, uint16_t(game.tournament));
        writeU16(rec, 2, uint16_t(game.black));
        writeU16(rec, 4, uint16_t(game.white));
        // No perfect-play score is known: the theoretical score repeats the real one.
        rec[6] = rec[7] = uint8_t(game.blackDiscs);
        std::copy(game.moves.begin(), game.moves.end(), rec.begin() + 8);
        ++run.count;
        ++r.games;
    }

    bool ascending = true;
    // Adjacent runs differ in year, so this fails only when the year goes back. The years 2019,
    // 2021 give plain names; 2020, 2021, 2020 give WTH_001_2020.wtb, WTH_002_2021.wtb and
    // WTH_003_2020.wtb.
    for (std::size_t i = 1; i < runs.size(); ++i) ascending &= runs[i].year > runs[i - 1].year;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        char name[48];
        if (ascending)
            std::snprintf(name, sizeof name, "WTH_%04u.wtb", unsigned(runs[i].year));
        else
            std::snprintf(name, sizeof name, "WTH_%03zu_%04u.wtb", i + 1, unsigned(runs[i].year));
        WthorFile f{name, header(created, runs[i].count, 0, runs[i].year, 8)};
        f.bytes.insert(f.bytes.end(), runs[i].records.begin(), runs[i].records.end());
        r.gameFiles.push_back(std::move(f));
    }
    // Each early return above leaves ok false, though the result may by then hold partly filled
    // tables and notes.
    r.ok = true;
    return r;
}

}  // namespace kelpo
