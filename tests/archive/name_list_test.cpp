// The pick list on its own: DOS patterns, the search pattern of a typed text, the block's limits
// and the order of the entries.
#include <gtest/gtest.h>

#include <string>

#include "archive/dialog_run.h"
#include "archive/game_database.h"
#include "archive/name_list.h"
#include "screen/windows.h"

namespace kelpo {
namespace {

// Letters compare without regard to case, and a closing ".*" also accepts a name with no dot:
// "ab*.*" takes "abc". A pattern with a real extension does need the dot, so "*.PCX" refuses plain
// "PCX", and that extension must end the name, which rules out "board.pcx.txt".
TEST(NameList, DosPatterns) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"ab*.*", "abc", true},
        {"ab*.*", "xab.txt", false},
        {"*.PCX", "board.pcx", true},
        {"*.PCX", "board.pcx.txt", false},
        {"*.PCX", "PCX", false},
        {"gam?.*", "game.txt", true},
        {"game.*", "GAME.TXT", true},
        {"game.t*", "game.doc", false},
        {"pic.PCX", "PIC.pcx", true},
        {"pic.PPCX", "pic.PCX", false},
        {"*", "x", true},
        {"\xC3\xA0*.*", "\xC3\xA0rbol", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchDosPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Only the part behind the last slash decides what is appended. Without a dot there it gets "*.*",
// with one just "*": "ga.t" becomes "ga.t*", while "../x.d/a" still gets "*.*" because its dot
// belongs to the directory. For pictures the extension is PCX, and a typed dot is not doubled:
// "pic." gives "pic.PCX".
TEST(NameList, SearchPatternOfATypedText) {
    const struct {
        const char* text;
        bool pictures;
        const char* pattern;
    } cases[] = {
        {"", false, "*.*"},           {"ga", false, "ga*.*"},
        {"ga.", false, "ga.*"},       {"ga.t", false, "ga.t*"},
        {"", true, "*.PCX"},          {"pic.", true, "pic.PCX"},
        {"../", false, "../*.*"},     {"../x.d/a", false, "../x.d/a*.*"},
        {"a.b/c.", false, "a.b/c.*"},
    };
    for (const auto& c : cases) EXPECT_EQ(searchPattern(c.text, c.pictures), c.pattern) << c.text;
    // Both kinds of slash separate, and the last one stays in the result, so a file name can be
    // appended directly.
    EXPECT_EQ(directoryPart("a/b\\c"), "a/b\\");
    EXPECT_EQ(directoryPart("name"), "");
}

TEST(NameList, TheFolderListingLeavesOutHiddenNamesAndTheSwapFile) {
    test::TempDir d;
    for (const char* name : {"game.txt", SWAP_FILE_NAME, "k5$$$$$$.swp", ".hidden", "K5PCX.Dat"})
        d.write(name, "x");
    NameList list;
    ASSERT_TRUE(list.allocate());
    const NameKindInfo& info = nameKindInfo(NameKind::LoadFile);
    // The third text becomes the pattern "K5$$$$$$.*", which fits "k5$$$$$$.swp" when case is
    // ignored. The empty result therefore comes from the exclusion of the name and not from a
    // failed match.
    const struct {
        const char* typed;
        std::vector<std::string> listed;
    } cases[] = {
        {"", {"K5PCX.Dat", "game.txt"}},
        {"K5", {"K5PCX.Dat"}},
        {"K5$$$$$$.", {}},
    };
    for (const auto& c : cases) {
        // One list serves all cases, so the reset has to drop the names of the case before.
        list.reset(info.entrySize, info.mostEntries);
        listDirectory(list, searchPattern(d.path + c.typed, false));
        list.sort();
        std::vector<std::string> names;
        for (int i = 0; i < list.count(); ++i) names.emplace_back(list.trimmed(i));
        EXPECT_EQ(names, c.listed) << c.typed;
    }
}

TEST(NameList, ListingStopsWhereTheBlockEnds) {
    NameList list;
    ASSERT_TRUE(list.allocate());
    const struct {
        NameKind kind;
        int most;
    } cases[] = {
        {NameKind::LoadFile, NAME_LIST_BYTES / 36},  // 1137 of the 3000 asked for
        {NameKind::OpeningName, NAME_LIST_BYTES / 51},
        {NameKind::GameNotes, NAME_LIST_BYTES / 30},
        {NameKind::BlackName, 2000},  // the kind's own limit comes first
    };
    for (const auto& c : cases) {
        const NameKindInfo& info = nameKindInfo(c.kind);
        list.reset(info.entrySize, info.mostEntries);
        // The loop ends only because add returns false once the block or the kind's limit is full.
        // The refused entry must not be counted, hence both checks below.
        int added = 0;
        while (list.add(std::to_string(added))) ++added;
        EXPECT_EQ(added, c.most);
        EXPECT_EQ(list.count(), c.most);
    }
}

TEST(NameList, EntriesArePaddedAndSortedByTheirBytes) {
    NameList list;
    ASSERT_TRUE(list.allocate());
    // An entry of 14 bytes has room for 13 characters, so the long name is cut to "a very long n".
    list.reset(14, 100);
    for (const char* n : {"b", "ab.txt", "ab", "\x85z", "Ab", "a very long name indeed"})
        list.add(n);
    list.sort();
    // Bytes compare as unsigned: capitals come before small letters, the space in "a very" before
    // the "b" of "ab", and 0x85 after every ASCII letter.
    const char* order[] = {"Ab", "a very long n", "ab", "ab.txt", "b", "\x85z"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.trimmed(i), order[i]);
        EXPECT_EQ(list.entry(i).size(), 13u);
    }
}

TEST(NameList, OpeningNamesSkipCommentsBlankStartsAndNamelessLines) {
    std::string text = "$ commento\n";
    // The name starts at column 60, counted from 0: 4 characters of moves and 56 spaces. The other
    // padded lines use 55 and 54 spaces to reach the same column.
    text += "f5d6" + std::string(56, ' ') + "Tigre\r\n";
    text += " f5f6" + std::string(55, ' ') + "Nascosta\n";
    text += "f5f4\n";  // no name
    text += "f5d6c3" + std::string(54, ' ') + "tigre bianca" + std::string(60, 'x') + "\n";
    NameList list;
    ASSERT_TRUE(list.allocate());
    list.reset(51, 1000);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    listOpeningNames(list, bytes, "TIG");
    list.sort();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.trimmed(0), "Tigre");
    // Cut at column 110: fifty characters of name.
    EXPECT_EQ(list.trimmed(1), "tigre bianca" + std::string(38, 'x'));
}

TEST(NameList, TheTournamentListStopsAtTheEndOfItsTable) {
    // Every record of a full table in use: the player table after it is not read as tournaments.
    std::vector<uint8_t> db(DB_GAME_OFFSET, 'P');
    db[2] = 0;
    db[3] = 0;
    for (int t = 0; t < DB_TOURNAMENTS; ++t) db[DB_TOURNAMENT_OFFSET + 32 * t] = 'T';
    const DatabaseImage image(db);
    NameList list;
    ASSERT_TRUE(list.allocate());
    // Entries take 30 bytes each, so a limit of NAME_LIST_BYTES entries can never be reached. The
    // end of the table has to stop the listing.
    list.reset(30, NAME_LIST_BYTES);
    listTournaments(list, image, "");
    EXPECT_EQ(list.count(), DB_TOURNAMENTS);
}

}  // namespace
}  // namespace kelpo
