/*
 * Tests the conversion between WTHOR files and the program's own database in both directions.
 * Small player, tournament and game files are built in memory, imported, and read back through the
 * database classes. The export tests feed the exported files to the importer again and compare the
 * bytes, so they depend on the importer being right. Other tests work on the database in the
 * source tree, one of them only when the WTHOR files are present.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/game_database.h"
#include "archive/wthor_export.h"
#include "archive/wthor_import.h"

namespace kelpo {
namespace {

// Lays out a 16-byte header with the record count at bytes 8 and 9, low byte first, then records
// of fixed size. At most record - 1 characters are copied, so each name keeps a closing zero.
WthorFile names(const std::vector<std::string>& list, std::size_t record) {
    WthorFile f{"names", std::vector<uint8_t>(16 + list.size() * record, 0)};
    f.bytes[8] = uint8_t(list.size());
    f.bytes[9] = uint8_t(list.size() >> 8);
    for (std::size_t i = 0; i < list.size(); ++i)
        std::memcpy(&f.bytes[16 + i * record], list[i].data(),
                    std::min(list[i].size(), record - 1));
    return f;
}

// The first three numbers are positions in the name files, counted from 0, and the score is
// black's discs.
struct WtbGame {
    int tournament, black, white, score;
    std::vector<uint8_t> moves;
};

// The header holds the game count at bytes 4 and 5 and the year at 10 and 11, low byte first: 2021
// is 0x07E5, stored as E5 07. A record has 68 bytes with the moves from byte 8 on, so a game may
// have at most 60 moves or the copy would run into the next record.
WthorFile year(int y, const std::vector<WtbGame>& games) {
    WthorFile f{"WTH_" + std::to_string(y) + ".wtb",
                std::vector<uint8_t>(16 + games.size() * 68, 0)};
    f.bytes[4] = uint8_t(games.size());
    f.bytes[5] = uint8_t(games.size() >> 8);
    f.bytes[10] = uint8_t(y);
    f.bytes[11] = uint8_t(y >> 8);
    f.bytes[12] = 8;
    for (std::size_t g = 0; g < games.size(); ++g) {
        uint8_t* r = &f.bytes[16 + g * 68];
        const int fields[] = {games[g].tournament, games[g].black, games[g].white};
        for (int i = 0; i < 3; ++i) {
            r[2 * i] = uint8_t(fields[i]);
            r[2 * i + 1] = uint8_t(fields[i] >> 8);
        }
        r[6] = uint8_t(games[g].score);
        std::copy(games[g].moves.begin(), games[g].moves.end(), r + 8);
    }
    return f;
}

// The tens digit of a move is the row and the units digit the column, both counted from 1: 56 is
// row 5, column 6.
const std::vector<uint8_t> OPENING = {56, 66, 65, 46};  // f5 f6 e6 f4

TEST(WthorImport, ConvertsAndRenumbers) {
    // Players are renumbered as the games first use them, black before white. The first game has
    // black 3 and white 1, so "Verdi Anna" becomes 0 and "Rossi Mario" 1; "Bianchi Luca" follows
    // as 2 in the third game.
    const WthorFile jou = names({"???", "Rossi Mario", "Bianchi Luca", "Verdi Anna"}, 20);
    const WthorFile trn = names({"Open", "Pr\xe9qualif de Paris", "Kolkata Open Championship"}, 26);
    const std::vector<WthorFile> years = {
        year(2021, {{1, 3, 1, 40, OPENING}, {2, 1, 3, 32, OPENING}}),
        year(2022, {{1, 2, 3, 0, {}}}),
    };
    std::vector<uint8_t> out;
    const ImportResult r = importWthor(jou, trn, years, out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.games, 3);
    EXPECT_EQ(r.players, 3);      // "???" is never used
    EXPECT_EQ(r.tournaments, 3);  // one record per tournament and year
    // The one note is about the name of 25 characters, of which the database keeps 24.
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("Kolkata Open Championship"), std::string::npos);

    GameDatabase db;
    db.open(out);
    const DatabaseImage& im = db.image();
    EXPECT_EQ(im.gameCount(), 3);
    EXPECT_EQ(im.playerCount(), 3);
    EXPECT_EQ(im.tournamentCount(), 3);
    EXPECT_EQ(im.playerName(0), "Verdi Anna");  // numbered in order of first use
    EXPECT_EQ(im.playerName(2), "Bianchi Luca");
    EXPECT_EQ(im.tournamentLine(0), "2021 Pr\x82qualif de Paris");  // code page 437
    EXPECT_EQ(im.tournamentLine(1), "2021 Kolkata Open Championshi");
    EXPECT_EQ(im.tournamentLine(2), "2022 Pr\x82qualif de Paris");
    // The result letter follows black's discs: 40 is above half of the 64 squares and gives N, 32
    // gives P, and 0 gives B.
    const struct {
        int tournament, black, white, discs;
        char result;
    } expected[] = {{0, 0, 1, 40, 'N'}, {1, 1, 0, 32, 'P'}, {2, 2, 0, 0, 'B'}};
    for (int g = 0; g < 3; ++g) {
        const DatabaseGame game = im.game(g);
        EXPECT_EQ(game.tournament, expected[g].tournament) << g;
        EXPECT_EQ(game.black, expected[g].black) << g;
        EXPECT_EQ(game.white, expected[g].white) << g;
        EXPECT_EQ(game.blackDiscs, expected[g].discs) << g;
        EXPECT_EQ(game.result, expected[g].result) << g;
    }
    EXPECT_EQ(im.game(0).moves[3], 46);
    // A zero follows the last move and marks the end of the game.
    EXPECT_EQ(im.game(0).moves[4], 0);
}

TEST(WthorImport, RefusesWhatDoesNotFit) {
    const WthorFile jou = names({"a", "b", "c"}, 20);
    const WthorFile trn = names({"t"}, 26);
    std::vector<std::string> many(2002, "p");
    for (std::size_t i = 0; i < many.size(); ++i) many[i] += std::to_string(i);
    std::vector<WtbGame> crowd;
    // Each game brings two new players, 2 * g and 2 * g + 1, so 1001 games use all 2002 names.
    // Unused names would not count towards the limit.
    for (int g = 0; g < 1001; ++g) crowd.push_back({0, 2 * g, 2 * g + 1, 32, {}});
    std::vector<std::string> events(400, "t");
    std::vector<WtbGame> season;
    for (int t = 0; t < 400; ++t) season.push_back({t, 0, 1, 32, {}});
    WthorFile cut = year(2020, {{0, 0, 1, 32, OPENING}});
    // The header still announces one game, but its record is now a byte short.
    cut.bytes.pop_back();

    // Each case has one defect. With three players and one tournament the valid numbers are 0 to 2
    // and 0, so 3 and 1 are the first outside. 56 cannot be played twice, 69 has a column beyond
    // 8, a zero ends the moves so that 66 may not follow it, and 65 discs exceed the 64 squares.
    const struct {
        const char* what;
        WthorFile players, tournaments;
        std::vector<WthorFile> games;
    } cases[] = {
        {"player number", jou, trn, {year(2020, {{0, 0, 3, 32, OPENING}})}},
        {"tournament number", jou, trn, {year(2020, {{1, 0, 1, 32, OPENING}})}},
        {"illegal move", jou, trn, {year(2020, {{0, 0, 1, 32, {56, 56}}})}},
        {"not a square", jou, trn, {year(2020, {{0, 0, 1, 32, {56, 69}}})}},
        {"move after the end", jou, trn, {year(2020, {{0, 0, 1, 32, {56, 0, 66}}})}},
        {"score", jou, trn, {year(2020, {{0, 0, 1, 65, OPENING}})}},
        {"short game file", jou, trn, {cut}},
        {"2002 players", names(many, 20), trn, {year(2020, crowd)}},
        {"400 tournaments", jou, names(events, 26), {year(2020, season)}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        const ImportResult r = importWthor(c.players, c.tournaments, c.games, out);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

// The committed database is exactly what the importer makes of the 2019-2022 files.
TEST(WthorImport, ShippedDatabaseIsReproducible) {
    const std::filesystem::path wthor = std::filesystem::path(KELPO_SHARED_DIR) / "data/wthor";
    if (!std::filesystem::exists(wthor / "WTHOR.JOU")) GTEST_SKIP() << "no WTHOR files";
    // A file that cannot be opened comes back without bytes. The size is asked for only after the
    // open succeeded, because file_size throws for a missing file. The second resize keeps just
    // what was really read.
    auto load = [](const std::filesystem::path& p) {
        WthorFile f{p.filename().string(), {}};
        std::FILE* in = std::fopen(p.c_str(), "rb");
        if (!in) return f;
        f.bytes.resize(std::filesystem::file_size(p));
        f.bytes.resize(std::fread(f.bytes.data(), 1, f.bytes.size(), in));
        std::fclose(in);
        return f;
    };
    std::vector<WthorFile> years;
    // The order of the years matters: numbers are given by first use, so another order would
    // produce different bytes.
    for (int y = 2019; y <= 2022; ++y)
        years.push_back(load(wthor / ("WTH_" + std::to_string(y) + ".wtb")));
    std::vector<uint8_t> out;
    const ImportResult r =
        importWthor(load(wthor / "WTHOR.JOU"), load(wthor / "WTHOR.TRN"), years, out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.games, 1949 + 880 + 320 + 1142);
    const WthorFile shipped =
        load(std::filesystem::path(KELPO_SOURCE_DIR) / "data/database/K5THOR.DBA");
    // The vectors are compared inside EXPECT_TRUE so that a failure prints the hint and not the
    // whole database.
    EXPECT_TRUE(shipped.bytes == out) << "run data/database/regenerate.sh";

    GameDatabase db;
    db.open(out);
    // The three earlier years hold 3149 games, numbered 0 to 3148, so 3149 is the first game of
    // 2022 and 3150 the second.
    const GameLine line = db.line(1949 + 880 + 320 + 1);  // the second game of 2022
    EXPECT_EQ(line.tournament, "2022 British Nationals");
    EXPECT_EQ(line.black, "Beck David");
    EXPECT_EQ(line.white, "Leader Imre");
    EXPECT_EQ(line.blackDiscs, 26);
}

std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::vector<uint8_t> bytes(std::filesystem::file_size(p));
    std::FILE* in = std::fopen(p.c_str(), "rb");
    if (!in) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    return bytes;
}

std::vector<int> everyGame(const DatabaseImage& db) {
    std::vector<int> all(std::size_t(db.gameCount()));
    for (int g = 0; g < db.gameCount(); ++g) all[std::size_t(g)] = g;
    return all;
}

// An export must import again without any note, since a note would mean that something was changed
// or cut on the way. The first note is read only when the check fails, so an empty list does no
// harm.
std::vector<uint8_t> importAgain(const ExportResult& e) {
    std::vector<uint8_t> out;
    const ImportResult r = importWthor(e.players, e.tournaments, e.gameFiles, out);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    return out;
}

TEST(WthorExport, ShippedDatabaseComesBackByteForByte) {
    const std::vector<uint8_t> shipped =
        readBytes(std::filesystem::path(KELPO_SOURCE_DIR) / "data/database/K5THOR.DBA");
    const DatabaseImage db(shipped);
    const std::vector<int> all = everyGame(db);
    // The date goes into the header of the exported files. The importer does not carry it into the
    // database, or the comparison at the end would fail.
    const ExportResult e = exportWthor(db, all, {2026, 12, 25});
    ASSERT_TRUE(e.ok) << e.error;
    EXPECT_TRUE(e.notes.empty());
    ASSERT_EQ(e.gameFiles.size(), 4u);
    EXPECT_EQ(e.gameFiles[0].name, "WTH_2019.wtb");
    EXPECT_EQ(e.gameFiles[0].bytes[0], 20);  // created 2026-12-25
    EXPECT_EQ(e.gameFiles[0].bytes[1], 26);
    EXPECT_TRUE(importAgain(e) == shipped);
}

TEST(WthorExport, YearsThatComeBackKeepTheirOrderAndAccentsTheirLetters) {
    const WthorFile jou = names({"Rossi Mario",
                                 "B\xe9"
                                 "atrice",
                                 "Verdi Anna"},
                                20);
    const WthorFile trn = names({"Open", "Pr\xe9qualif de Paris"}, 26);
    // 2021 appears twice with 2020 between. Merging both parts into one file would change the
    // order of the games, so the export writes three files and puts a running number into their
    // names.
    const std::vector<WthorFile> years = {
        year(2021, {{1, 0, 1, 40, OPENING}}),
        year(2020, {{0, 2, 0, 32, OPENING}, {1, 1, 2, 10, {}}}),
        year(2021, {{0, 1, 0, 0, OPENING}}),
    };
    std::vector<uint8_t> dba;
    ASSERT_TRUE(importWthor(jou, trn, years, dba).ok);
    const DatabaseImage db(dba);
    const ExportResult e = exportWthor(db, everyGame(db), {});
    ASSERT_TRUE(e.ok) << e.error;
    ASSERT_EQ(e.gameFiles.size(), 3u);
    EXPECT_EQ(e.gameFiles[0].name, "WTH_001_2021.wtb");
    EXPECT_EQ(e.gameFiles[1].name, "WTH_002_2020.wtb");
    EXPECT_EQ(e.gameFiles[2].name, "WTH_003_2021.wtb");
    // Skips the 16-byte header and the first 20-byte record, then takes the second letter of
    // player 1.
    EXPECT_EQ(e.players.bytes[16 + 20 + 1], 0xe9);  // back in ISO-8859-1
    EXPECT_TRUE(importAgain(e) == dba);

    // A chosen few: the indices of the tables stay, the importer renumbers them.
    const std::vector<int> two = {1, 3};
    const ExportResult some = exportWthor(db, two, {});
    ASSERT_TRUE(some.ok) << some.error;
    GameDatabase again;
    again.open(importAgain(some));
    ASSERT_EQ(again.image().gameCount(), 2);
    // Names are compared because the numbers differ: "Verdi Anna" is player 2 in the full database
    // but 0 here, where her game comes first.
    EXPECT_EQ(again.line(0).black, db.playerName(db.game(1).black));
    EXPECT_EQ(again.line(1).tournament, db.tournamentLine(db.game(3).tournament));
}

TEST(WthorExport, RefusesWhatWthorCannotHold) {
    std::vector<uint8_t> dba;
    ASSERT_TRUE(importWthor(names({"a", "b"}, 20), names({"t"}, 26),
                            std::vector<WthorFile>{year(2020, {{0, 0, 1, 40, OPENING}})}, dba)
                    .ok);
    // Changes one byte in a copy, so every case starts from the same valid database.
    auto spoiled = [&](std::size_t at, uint8_t value) {
        std::vector<uint8_t> b = dba;
        b[at] = value;
        return b;
    };
    // Offsets inside a game record: the tournament at 0, black's discs at 2, the result letter at
    // 3, a player number at 4 and the moves from 8. Writing 56 at 9 therefore repeats the first
    // move as the second.
    const std::size_t game = DB_GAME_OFFSET;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"a tag that is no year", spoiled(DB_TOURNAMENT_OFFSET + 26, 'x'), "not a year"},
        {"a player outside the table", spoiled(game + 4, 7), "outside the tables"},
        {"a tournament outside the table", spoiled(game, 3), "outside the tables"},
        {"an illegal move", spoiled(game + 9, 56), "move 2 is not legal"},
        {"more discs than squares", spoiled(game + 2, 65), "black's discs 65"},
    };
    for (const auto& c : cases) {
        const DatabaseImage db(c.bytes);
        const ExportResult e = exportWthor(db, everyGame(db), {});
        EXPECT_FALSE(e.ok) << c.what;
        EXPECT_NE(e.error.find(c.error), std::string::npos) << c.what << ": " << e.error;
    }
    // A result letter that does not follow the discs is said, and the discs are kept.
    const DatabaseImage letter(spoiled(game + 3, 'B'));
    const ExportResult e = exportWthor(letter, everyGame(letter), {});
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.notes.size(), 1u);
    EXPECT_NE(e.notes[0].find("result letter"), std::string::npos);
}

}  // namespace
}  // namespace kelpo
