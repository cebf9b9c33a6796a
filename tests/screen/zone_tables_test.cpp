/*
 * Checks the tables that map screen rectangles and keys to commands, for the main screen and for
 * the dialogs. The main table is scanned for rows by what they do, then checked for sound
 * rectangles, full menu coverage and labels that fit. The dialog tables are exercised through
 * pollInput with a key queued on a fake keyboard. Loops over a table rely on its closing row,
 * whose x1 is ZONE_END, so its place is checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fakes.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

using enum ScreenMode;

// The rows that stand for keys and squares, found by what they do rather than where they lie
// in the table: a modifier held alone shows its page on every screen, a digit on the record
// sheet types itself, a click on a square of the main board gives that square. The table ends
// after its last row, and nothing is drawn before the first poll.
TEST(MainZones, KeyAndSquareRowsMeanWhatTheyDo) {
    // Collects pointers to the rows a test accepts, so callers can ask for exactly one. The
    // closing row is left out of the scan.
    const auto rows = [](auto match) {
        std::vector<const HotZone*> found;
        for (int i = 0; i < MAIN_ZONE_ROWS; ++i)
            if (match(mainZones[size_t(i)])) found.push_back(&mainZones[size_t(i)]);
        return found;
    };
    for (auto [modifier, command] :
         {std::pair{2, Command::ShiftHeld}, {3, Command::CtrlHeld}, {4, Command::AltHeld}}) {
        // A plain copy for the lambda, as not every compiler lets a lambda capture a structured
        // binding.
        const int key = modifier;
        const auto held = rows([key](const HotZone& z) { return z.key == key; });
        ASSERT_EQ(held.size(), 1u) << key;
        EXPECT_EQ(held[0]->command, command);
        for (ScreenMode m : {ScreenMode::Board, ScreenMode::Record, ScreenMode::SetUp,
                             ScreenMode::Database, ScreenMode::Analysis})
            EXPECT_TRUE(liveIn(held[0]->modes, m)) << key << " " << modeBit(m);
    }
    for (int d = 0; d <= 9; ++d) {
        const auto digit = rows([d](const HotZone& z) {
            // Limited to the record sheet, because the same digit may have another meaning on
            // other screens.
            return z.key == '0' + d && liveIn(z.modes, ScreenMode::Record);
        });
        ASSERT_EQ(digit.size(), 1u) << d;
        // Digit commands are consecutive, so RecordDigit plus 7 is the command of key 7. The
        // square commands below are numbered in the same way.
        EXPECT_EQ(digit[0]->command, Command::RecordDigit + d);
    }
    for (int cell = 0; cell < 64; ++cell) {
        const auto square =
            rows([cell](const HotZone& z) { return z.command == Command::BoardSquare + cell; });
        ASSERT_EQ(square.size(), 1u) << cell;
        // The centre of the square: the board starts at (96, 22) with squares of 44 pixels, so
        // cell 26, row 3 and column 2, is tested at (206, 176).
        const int x = 96 + 44 * (cell % 8) + 22, y = 22 + 44 * (cell / 8) + 22;
        EXPECT_TRUE(x >= square[0]->x1 && x <= square[0]->x2 && y >= square[0]->y1 &&
                    y <= square[0]->y2)
            << cell;
    }
    EXPECT_EQ(mainZones[MAIN_ZONE_ROWS].x1, ZONE_END);
    // An end mark further up would hide the rows after it from each loop that stops at ZONE_END.
    EXPECT_TRUE(rows([](const HotZone& z) { return z.x1 == ZONE_END; }).empty());
    for (const HotZone& z : mainZones) EXPECT_EQ(z.drawnState, 0);
}

TEST(MainZones, RowsLieOnTheScreenOrAreKeyOnly) {
    for (int i = 0; i < MAIN_ZONE_ROWS; ++i) {
        const HotZone& z = mainZones[size_t(i)];
        if (z.x1 == -1) {
            // Three coordinates of -1 each add up to -3. Such a row can't be clicked, so it must
            // have a key.
            EXPECT_EQ(z.y1 + z.x2 + z.y2, -3) << i;
            EXPECT_EQ(z.style, 0) << i;
            EXPECT_NE(z.key, -1) << i;
            continue;
        }
        EXPECT_TRUE(z.x1 >= 0 && z.x1 < z.x2 && z.x2 < 640) << i;
        EXPECT_TRUE(z.y1 >= 0 && z.y1 < z.y2 && z.y2 < 480) << i;
        // A row without a mode would never be live.
        EXPECT_NE(z.modes, 0) << i;
    }
}

// Each menu line of a page is covered by exactly one row in every mode: live rows and their
// blank twins share the rectangle and split the modes between them.
TEST(MainZones, MenuRowsAndBlankTwinsCoverEveryModeOnce) {
    std::map<std::pair<int, int>, int> covered;
    for (int i = 0; i < MAIN_ZONE_ROWS; ++i) {
        const HotZone& z = mainZones[size_t(i)];
        // Menu lines are recognised by their left edge; page 0 is not one of the menu pages
        // checked here.
        if (z.x1 != 477 || z.page == 0) continue;
        const int line = z.y1 / 14;
        EXPECT_EQ(z.y1, 14 * line) << i;
        EXPECT_EQ(z.y2, 14 * line + 13) << i;
        int& modes = covered[{z.page, line}];
        // Tested before the modes are merged: a shared bit means two rows claim the same line in
        // the same mode. A new entry in the map starts at 0.
        EXPECT_EQ(modes & z.modes, 0) << "page " << z.page << " line " << line;
        modes |= z.modes;

        const std::string label = z.text;
        // A blank twin counts towards the coverage but has neither a label nor a key sign to
        // check.
        if (z.command == Command::None) {
            EXPECT_EQ(label, "") << i;
            continue;
        }
        std::string sign;
        if (z.page == 1)
            sign = line == 10   ? std::string("F\xD0  ") + "\x89\x89\x89"
                   : line == 11 ? std::string("F\xD1  ") + "\x89\x89\x89"
                                : std::string(
                                      "\x89\x89"
                                      "F") +
                                      char('0' + line) + "   ";
        else
            sign = std::string("\x89") + char(0xB8 + z.page) + "\x89" + char(0xC3 + line) + "   ";
        EXPECT_EQ(label.substr(0, sign.size()), sign) << label;
        // The page selects the modifier, so a label's sign and the key that triggers it are both
        // checked against the same page and line.
        const int16_t key = z.page == 1   ? keys::f(line)
                            : z.page == 2 ? keys::shiftF(line)
                            : z.page == 3 ? keys::ctrlF(line)
                                          : keys::altF(line);
        EXPECT_EQ(z.key, key) << label;
    }
    EXPECT_EQ(covered.size(), 48u);
    for (const auto& [where, modes] : covered)
        EXPECT_EQ(modes, ALL_MODES) << "page " << where.first << " line " << where.second;
}

TEST(MainZones, LabelsFitTheirButtons) {
    for (int i = 0; i < MAIN_ZONE_ROWS; ++i) {
        const HotZone& z = mainZones[size_t(i)];
        if (z.style == 0 || !z.text[0]) continue;
        // The label needs 6 pixels to spare. Both ends belong to the button, so one from 100 to
        // 199 is 100 wide and takes a text of up to 94.
        EXPECT_LE(textWidth(z.text) + 6, z.x2 - z.x1 + 1) << z.text;
    }
}

TEST(DialogZones, KeysAndCommands) {
    struct Case {
        const HotZone* table;
        int16_t key, command;
    };
    // Commands are given as plain numbers, so a shift in the command codes fails here even if the
    // tables still agree with the names.
    const Case cases[] = {
        {rs232Zones.data(), '1', 7065},
        {rs232Zones.data(), keys::ENTER, 7068},
        {rs232Zones.data(), keys::ESC, 7069},
        {scoreZones.data(), keys::UP, 7201},
        {cutValueZones.data(), keys::DOWN, 7222},
        {timeLimitZones.data(), keys::ESC, 7047},
        {yesNoZones.data(), 's', 7031},
        {yesNoZones.data(), keys::ESC, 7032},
        {helpPageZones.data(), keys::PGDN, 7302},
        {fileDialogZones.data(), keys::ENTER, 8013},
        {fileDialogZones.data(), keys::END, 8006},
    };
    for (const Case& c : cases) {
        test::FakeMachine m;
        // Polling gets a writable copy of the table. The closing row is copied too, which leaves
        // room for 63 rows.
        HotZone copy[64];
        int n = 0;
        while (c.table[n].x1 != ZONE_END) copy[n] = c.table[n], ++n;
        copy[n] = c.table[n];
        m.keyboard.keys = {c.key};
        EXPECT_EQ(code(pollInput(m.screen, copy, ScreenMode::Board, 0, 0).command), c.command)
            << c.key;
    }
    EXPECT_EQ(fileDialogZones[FILE_DIALOG_ROWS].x1, ZONE_END);
    // Rows 8 to 39 are the 32 file lines, with consecutive commands.
    EXPECT_EQ(fileDialogZones[8].command, Command::FileLine);
    EXPECT_EQ(fileDialogZones[39].command, Command::FileLine + 31);
}

TEST(DialogZones, YesNoKeysFollowTheLabels) {
    // Changed in a copy, so the shared table keeps its own keys for other tests.
    auto zones = yesNoZones;
    setYesNoKeys(zones.data(), "Yes", "No");
    // Each answer takes the first letter of its label, as a capital and as a small letter. The ESC
    // row stays as it is.
    EXPECT_EQ(zones[0].key, 'Y');
    EXPECT_EQ(zones[1].key, 'y');
    EXPECT_EQ(zones[2].key, 'N');
    EXPECT_EQ(zones[3].key, 'n');
    EXPECT_EQ(zones[4].key, keys::ESC);
}

}  // namespace
}  // namespace kelpo
