/*
 * Checks the single block of texts that the screen's labels come from: its exact bytes, the
 * gapless order of the texts, that no wording occurs twice, and that the zone tables point into
 * it. The checks build on each other, since a table label is accepted only if its address is the
 * start of a text in the pool.
 */
#include "screen/text_pool.h"

#include "screen/zone_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace kelpo {
namespace {

TEST(TextPool, TextsAreQuotedByteForByteAndLaidEndToEnd) {
    EXPECT_STREQ(poolText(Text::Black), "NERO\x89");
    EXPECT_STREQ(poolText(Text::South), "Sud\x89\x89");
    EXPECT_STREQ(poolText(Text::StatusMove), "Mossa n\xF8 %d al %s");
    EXPECT_STREQ(poolText(Text::AskOverwrite), "Il file gi\x85 esiste ! Riscrivo ?");
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, the F and the 2 would be read as part of \x89.
    EXPECT_STREQ(poolText(Text::MenuNewGame),
                 "\x89\x89"
                 "F2   Nuova Partita");
    EXPECT_STREQ(poolText(Text::MenuLanguage), "\x89\xBC\x89\xCF   E N G L I S H\x89\x89");
    // The key sign is what stands before the words, trailing spaces included.
    EXPECT_EQ(poolKeySign(Text::MenuNewGame),
              "\x89\x89"
              "F2   ");
    // Texts follow each other in storage order, each with its own terminator.
    std::size_t at = 0;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        const Text id = Text(i);
        // ASSERT stops at the first wrong offset, because each later one builds on it. For example
        // "Sud\x89\x89" has room 5, so the next text starts 6 bytes on.
        ASSERT_EQ(poolOffset(id), at);
        ASSERT_EQ(std::strlen(poolText(id)), poolRoom(id));
        at += poolRoom(id) + 1;
    }
    // Ending exactly at the pool size leaves no spare bytes after the last text.
    EXPECT_EQ(at, TEXT_POOL_SIZE);
}

TEST(TextPool, NoWordsAreStoredTwice) {
    // Words stored twice would be translated only where the language switch finds them first;
    // pictograms may repeat, they are never translated.
    std::set<std::string> seen;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        const std::string t = poolText(Text(i));
        bool words = false;
        // A single plain letter makes a text count as words; texts built of other bytes only may
        // repeat.
        for (char c : t) words = words || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (words) {
            EXPECT_TRUE(seen.insert(t).second) << "text " << i << " twice: " << t;
        }
    }
}

TEST(TextPool, EveryLabelOfEveryTableIsAPoolText) {
    // Pointers are compared by address here, not by content, so a label with the right words but
    // stored elsewhere fails.
    std::set<const char*> starts;
    for (int i = 0; i < TEXT_COUNT; ++i) starts.insert(poolText(Text(i)));
    auto check = [&](const HotZone* table, const char* name) {
        for (const HotZone* z = table; z->x1 != ZONE_END; ++z) {
            if (z->text[0] == 0) continue;  // no label
            EXPECT_TRUE(starts.count(z->text)) << name << " row " << (z - table) << " " << z->text;
        }
    };
    check(mainZones.data(), "mainZones");
    check(rs232Zones.data(), "rs232Zones");
    check(scoreZones.data(), "scoreZones");
    check(cutValueZones.data(), "cutValueZones");
    check(timeLimitZones.data(), "timeLimitZones");
    check(yesNoZones.data(), "yesNoZones");
    check(helpPageZones.data(), "helpPageZones");
    check(fileDialogZones.data(), "fileDialogZones");
}

}  // namespace
}  // namespace kelpo
