/*
 * Builds the tables that turn a click or a key into a command; a row holds a rectangle, the modes
 * where it is live, a key, a command and a label. Small helpers make the rows, a builder appends
 * them in call order, and static_asserts hold the two longest tables to their declared sizes. The
 * tables close with an end row, since a reader may get a bare pointer. Order matters in the main
 * table, where a later row wins a shared key, and in the yes/no table, whose rows are rewritten by
 * position.
 */
#include "screen/zone_tables.h"

#include <cstddef>

#include "screen/input_devices.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

using enum Command;

// The screens as sets, for the rows' mode sets.
constexpr ModeSet BOARD = modeBit(ScreenMode::Board), RECORD = modeBit(ScreenMode::Record),
                  SETUP = modeBit(ScreenMode::SetUp), DATABASE = modeBit(ScreenMode::Database),
                  SPARE = modeBit(ScreenMode::Spare), ANALYSIS = modeBit(ScreenMode::Analysis);

// Every label is a text of the pool, so that the language switch reaches it.
constexpr const char* label(Text id) {
    return poolText(id);
}

// Packs two colours in one number, the face in the low byte and the light in the high one: face 7
// with light 15 gives 15 * 256 + 7 = 3847. A face above 255 would spill into the light.
constexpr int16_t colours(int face, int light) {
    return int16_t(light << 8 | face);
}
constexpr int16_t GREY = colours(7, 15), GREEN = colours(2, 10), RED = colours(12, 13);
// Indexed by menu page, 1 to 4; entry 0 just fills the place. The colours match those of the tabs,
// which stand in another order on the screen: plain, Ctrl, Alt, Shift.
constexpr int16_t PAGE_COLOURS[5] = {0, GREY, colours(4, 12), colours(5, 13), GREEN};

// Takes plain ints and narrows them in one place, so the coordinate arithmetic in the tables needs
// no casts. A key of -1 means the row has none. The page stays 0 except in menu rows, which pass
// their own.
constexpr HotZone zone(int x1, int y1, int x2, int y2, int16_t colour, ModeSet modeSet, int key,
                       Command command, int style, const char* text, int align, int page = 0) {
    return HotZone{int16_t(x1), int16_t(y1),   int16_t(x2),   int16_t(y2), colour,
                   modeSet,     int16_t(page), int16_t(key),  command,     int16_t(style),
                   0,           text,          int16_t(align)};
}

// Corners of -1 leave the row without a rectangle, so it answers to its key alone.
constexpr HotZone keyOnly(ModeSet modeSet, int key, Command command) {
    return zone(-1, -1, -1, -1, 0, modeSet, key, command, 0, "", 0);
}

// ZONE_END in the first corner marks the end of a table. It has to come last: rows placed after it
// would lie beyond the end.
constexpr HotZone end() {
    return zone(ZONE_END, 0, 0, 0, 0, 0, -1, Command::None, 0, "", 0);
}

// Fills a table in call order. The builders run as constant expressions, where writing past row N
// is a compile error; rows left unfilled stay zeroed, and n tells the static_asserts how many were
// added.
template <std::size_t N>
struct Builder {
    std::array<HotZone, N> rows{};
    std::size_t n = 0;
    constexpr void add(const HotZone& z) { rows[n++] = z; }
};

// Page 1 uses the bare function keys, 2 Shift, 3 Ctrl; any other number falls through to Alt.
constexpr int16_t menuKey(int page, int row) {
    return page == 1   ? keys::f(row)
           : page == 2 ? keys::shiftF(row)
           : page == 3 ? keys::ctrlF(row)
                       : keys::altF(row);
}

// A menu row and its blank twin, which covers the modes where the row is not live.
template <std::size_t N>
struct Menu {
    // A reference, so menu rows and the loose buttons added between them land in one table in the
    // order of the calls.
    Builder<N>& b;
    int page;
    constexpr HotZone row(int n, ModeSet modeSet, const char* label, Command command, int style = 3,
                          bool withKey = true) const {
        // Rows are 14 pixels high and row 1 starts at 14, right under the tabs, which end at 13.
        // Row 3 of page 2 covers y 42 to 55 and takes Shift+F3.
        return zone(477, 14 * n, 639, 14 * n + 13, PAGE_COLOURS[page], modeSet,
                    withKey ? menuKey(page, n) : -1, command, style, label, 0, page);
    }
    constexpr void add(int n, ModeSet modeSet, const char* label, Command command, int style = 3) {
        b.add(row(n, modeSet, label, command, style));
    }
    // Keeps the place and the key of the live row but has no label and gives Command::None. The
    // modes passed must be those the live rows leave out: an overlap would put two rows in one
    // place, a gap would leave the place without a row.
    constexpr void blank(int n, ModeSet modeSet, bool withKey = true) {
        b.add(row(n, modeSet, "", Command::None, 3, withKey));
    }
};

// Appends the rows group by group. Moving a group can change which command a shared key gives, and
// adding or dropping a row means changing MAIN_ZONE_ROWS too.
constexpr auto buildMainZones() {
    Builder<MAIN_ZONE_ROWS + 1> b;
    using namespace keys;
    // The modes in which the board cursor, the 64 squares and the orientation buttons are live.
    const ModeSet PLAY = BOARD | RECORD | SETUP | SPARE;

    // Modifiers held alone switch the menu page.
    b.add(keyOnly(ALL_MODES, SHIFT_HELD, ShiftHeld));
    b.add(keyOnly(ALL_MODES, CTRL_HELD, CtrlHeld));
    b.add(keyOnly(ALL_MODES, ALT_HELD, AltHeld));
    // Menu tabs.
    b.add(zone(477, 0, 516, 13, GREY, ALL_MODES, -1, PagePlain, 3, "", 1));
    b.add(
        zone(518, 0, 557, 13, colours(5, 13), ALL_MODES, -1, PageCtrl, 3, label(Text::TabCtrl), 1));
    b.add(zone(559, 0, 598, 13, GREEN, ALL_MODES, -1, PageAlt, 3, label(Text::TabAlt), 1));
    b.add(zone(600, 0, 639, 13, colours(4, 12), ALL_MODES, -1, PageShift, 3, label(Text::TabShift),
               1));
    // The board cursor.
    b.add(keyOnly(PLAY, UP, CursorUp));
    b.add(keyOnly(PLAY, LEFT, CursorLeft));
    b.add(keyOnly(PLAY, DOWN, CursorDown));
    b.add(keyOnly(PLAY, RIGHT, CursorRight));
    // Typed coordinates.
    for (int c = '1'; c <= '8'; ++c) b.add(keyOnly(BOARD, c, TypedKey + c));
    // Small letters give the command of the capital: 'B' is 66 and 'b' is 66 + 32 = 98, and both
    // rows carry TypedKey + 66.
    for (int c = 'A'; c <= 'H'; ++c) {
        b.add(keyOnly(BOARD, c, TypedKey + c));
        b.add(keyOnly(BOARD, c + 32, TypedKey + c));
    }
    // Exit.
    b.add(zone(0, 0, 74, 13, colours(4, 12), BOARD | DATABASE | SPARE | ANALYSIS, ESC, Exit, 3,
               label(Text::Exit), 1));
    // No key here, because Esc in these two modes belongs to RunRecord and UseSetUp further down;
    // the button itself still gives Exit.
    b.add(zone(0, 0, 74, 13, colours(4, 12), RECORD | SETUP, -1, Exit, 3, label(Text::Exit), 1));
    // Moving through the game.
    b.add(zone(453, 25, 467, 45, GREY, BOARD, HOME, ToStart, 3, label(Text::GlyphHome), 1));
    b.add(zone(453, 55, 467, 75, GREY, BOARD, PGUP, TakeBack, 3, label(Text::GlyphBack), 1));
    // A second key for the same command. In Record mode Backspace clears a number instead.
    b.add(keyOnly(BOARD, BACKSPACE, TakeBack));
    b.add(zone(453, 85, 467, 105, GREY, BOARD, PGDN, Forward, 3, label(Text::GlyphForward), 1));
    b.add(zone(453, 115, 467, 135, GREY, BOARD, END, ToEnd, 3, label(Text::GlyphEnd), 1));
    // The analysed game's strip.
    b.add(zone(298, 27, 321, 40, GREY, ANALYSIS, HOME, StripStart, 3, label(Text::GlyphHome), 1));
    b.add(zone(333, 27, 356, 40, GREY, ANALYSIS, LEFT, StripBack, 3, label(Text::GlyphLeft), 1));
    b.add(
        zone(368, 27, 391, 40, GREY, ANALYSIS, RIGHT, StripForward, 3, label(Text::GlyphRight), 1));
    b.add(zone(403, 27, 426, 40, GREY, ANALYSIS, END, StripEnd, 3, label(Text::GlyphEnd), 1));
    // Twenty small boards, five to a row, 59 pixels apart across and 62 down. Board 7 is in column
    // 2 of row 1: x 293 to 341, y 117 to 175, command StripBoard + 7.
    for (int i = 0; i < 20; ++i)
        b.add(zone(175 + 59 * (i % 5), 55 + 62 * (i / 5), 223 + 59 * (i % 5), 113 + 62 * (i / 5), 0,
                   ANALYSIS, -1, StripBoard + i, 0, "", 0));

    // Menu page 1: the plain function keys.
    Menu<MAIN_ZONE_ROWS + 1> m1{b, 1};
    m1.add(1, ALL_MODES, label(Text::MenuHelp), Help);
    m1.add(2, BOARD, label(Text::MenuNewGame), NewGame);
    // Together with the live row above, this covers each mode exactly once; a change to the modes
    // of one needs the matching change in the other.
    m1.blank(2, allBut(BOARD));
    m1.add(3, ALL_MODES, label(Text::MenuLegalMoves), LegalMoves);
    m1.add(4, BOARD, label(Text::MenuBookMoves), BookMoves);
    m1.blank(4, allBut(BOARD));
    m1.add(5, BOARD, label(Text::MenuBestValue), BestValue);
    m1.blank(5, allBut(BOARD));
    m1.add(6, BOARD, label(Text::MenuAllValues), AllValues);
    m1.blank(6, allBut(BOARD));
    m1.add(7, BOARD, label(Text::MenuWinLossDraw), WinLossDraw);
    // Row 7 has a different command on the analysis screen, so the blank below must leave out both
    // modes.
    m1.add(7, ANALYSIS, label(Text::MenuGameWinLossDraw), GameAnalysisWinLossDraw);
    m1.blank(7, allBut(BOARD | ANALYSIS));
    m1.add(8, BOARD, label(Text::MenuAllWinLossDraw), AllWinLossDraw);
    m1.blank(8, allBut(BOARD));
    m1.add(9, BOARD, label(Text::MenuBestEndgame), BestEndgame);
    m1.add(9, ANALYSIS, label(Text::MenuGameEndgame), GameAnalysisEndgame);
    m1.blank(9, allBut(BOARD | ANALYSIS));
    m1.add(10, BOARD, label(Text::MenuAllEndgames), AllEndgames);
    m1.blank(10, allBut(BOARD));
    m1.add(11, ALL_MODES, label(Text::MenuShowReplies), ShowReplies);
    // F12 has no command in any mode; the row is there to fill the page down to its last line.
    m1.blank(12, ALL_MODES);

    // Page 2: Shift and the function keys, with the buttons of the same commands.
    Menu<MAIN_ZONE_ROWS + 1> m2{b, 2};
    m2.add(1, ALL_MODES, label(Text::MenuHumanHuman), HumanHuman);
    m2.add(2, ALL_MODES, label(Text::MenuProgramHuman), ProgramHuman);
    m2.add(3, ALL_MODES, label(Text::MenuHumanProgram), HumanProgram);
    m2.add(4, ALL_MODES, label(Text::MenuProgramProgram), ProgramProgram);
    m2.add(5, ALL_MODES, label(Text::MenuLevel), NextLevel);
    // Plain Level, without an offset, belongs to this one button; the ten numbered buttons next to
    // it add the level they set.
    b.add(zone(607, 227, 635, 254, GREY, ALL_MODES, -1, Level, 7, "", 0));
    {
        // The order must follow the commands below: entry i is the label of Level + 6 + i, so the
        // first goes with Level + 6 and the last with Level + 15.
        constexpr Text levelLabels[10] = {
            Text::Level6,  Text::Level7,  Text::Level8,  Text::Level9,  Text::Level10,
            Text::Level11, Text::Level12, Text::Level13, Text::Level14, Text::Level15};
        for (int i = 0; i < 10; ++i)
            b.add(zone(481 + 24 * (i % 5), 227 + 14 * (i / 5), 504 + 24 * (i % 5),
                       240 + 14 * (i / 5), GREY, ALL_MODES, -1, Level + 6 + i, 3,
                       label(levelLabels[i]), 0));
    }
    m2.add(6, BOARD | SETUP, label(Text::MenuForcedPass), ForcedPass);
    m2.blank(6, allBut(BOARD | SETUP));
    m2.add(7, ALL_MODES, label(Text::MenuLink), SerialLink);
    b.add(zone(481, 422, 556, 435, GREY, ALL_MODES, altF(3), SerialLink, 7, label(Text::GlyphLink),
               1));
    m2.add(8, ALL_MODES, label(Text::MenuLinkSettings), SerialParameters);
    m2.add(9, ALL_MODES, label(Text::MenuTimeBlack), BlackTimeLimit);
    // The button repeats the key and the command of its menu row, so Shift+F9 does the same
    // whichever of the two rows answers. Change one and the other must follow.
    b.add(zone(71, 444, 177, 475, GREY, ALL_MODES, shiftF(9), BlackTimeLimit, 0, "", 0));
    m2.add(10, ALL_MODES, label(Text::MenuTimeWhite), WhiteTimeLimit);
    b.add(zone(229, 444, 335, 475, GREY, ALL_MODES, shiftF(10), WhiteTimeLimit, 0, "", 0));
    m2.add(11, ALL_MODES, label(Text::MenuClock), StartStopClock);
    b.add(zone(182, 448, 224, 472, GREY, ALL_MODES, shiftF(11), StartStopClock, 7, "", 0));
    m2.add(12, ALL_MODES, label(Text::MenuSound), Sound);
    b.add(zone(559, 422, 635, 435, GREY, ALL_MODES, shiftF(12), Sound, 7, label(Text::GlyphSound),
               1));

    // Page 3: Ctrl.
    Menu<MAIN_ZONE_ROWS + 1> m3{b, 3};
    m3.add(1, BOARD, label(Text::MenuNewRecord), CreateRecord);
    m3.add(1, RECORD, label(Text::MenuRunRecord), RunRecord, 1);
    // Esc leaves the record by the same command as the menu row; the Exit button of this mode
    // therefore has no key.
    b.add(keyOnly(RECORD, ESC, RunRecord));
    // Built with row() to pass withKey as false: unlike the other blanks this one has key -1, so
    // the menu gives Ctrl+F1 no row in these modes. Row 2 does the same below.
    m3.b.add(m3.row(1, SETUP | DATABASE | SPARE | ANALYSIS, "", Command::None, 3, false));
    m3.add(2, BOARD, label(Text::MenuNewSetUp), CreateSetUp);
    m3.add(2, SETUP, label(Text::MenuUseSetUp), UseSetUp, 1);
    // The counterpart of the Record row above: Esc means UseSetUp here, not Exit.
    b.add(keyOnly(SETUP, ESC, UseSetUp));
    m3.b.add(m3.row(2, RECORD | DATABASE | SPARE | ANALYSIS, "", Command::None, 3, false));
    m3.add(3, BOARD, label(Text::MenuLoadFile), LoadFile);
    m3.blank(3, allBut(BOARD));
    m3.add(4, ALL_MODES, label(Text::MenuOutputType), OutputType);
    b.add(zone(482, 439, 555, 475, GREY, ALL_MODES, ctrlF(4), OutputType, 0, "", 0));
    m3.add(5, ALL_MODES, label(Text::MenuSavePicture), SavePicture);
    b.add(zone(559, 438, 596, 476, GREY, ALL_MODES, ctrlF(5), SavePicture, 7, "", 0));
    m3.add(6, ALL_MODES, label(Text::MenuSaveText), SaveListing);
    b.add(zone(598, 438, 635, 476, GREY, ALL_MODES, ctrlF(6), SaveListing, 7, "", 0));
    // Shared by the parking row, its six slots and the opening name, so that they come and go
    // together. Retrieving is narrower and works in Board mode alone.
    const ModeSet PARKING = BOARD | DATABASE | ANALYSIS;
    m3.add(7, PARKING, label(Text::MenuPark), ParkGame);
    m3.blank(7, allBut(PARKING));
    m3.add(8, BOARD, label(Text::MenuRetrieve), RetrieveGame);
    m3.blank(8, allBut(BOARD));
    // Slots lie 22 pixels apart and are 21 wide, leaving one pixel between them. The last,
    // ParkingSlot + 5, spans x 591 to 611, just left of the AutoSave button at 615.
    for (int i = 0; i < 6; ++i)
        b.add(zone(481 + 22 * i, 313, 501 + 22 * i, 333, GREY, PARKING, -1, ParkingSlot + i, 7, "",
                   1));
    m3.add(9, PARKING, label(Text::MenuOpeningName), OpeningByName);
    m3.blank(9, allBut(PARKING));
    b.add(zone(4, 395, 27, 408, GREY, PARKING, ctrlF(9), OpeningByName, 3,
               label(Text::GlyphOpening), 1));
    m3.add(10, ALL_MODES, label(Text::MenuNotes), Notes);
    b.add(zone(4, 411, 27, 424, GREY, ALL_MODES, ctrlF(10), Notes, 3, label(Text::GlyphNotes), 1));
    m3.add(11, ALL_MODES, label(Text::MenuBlackName), BlackName);
    b.add(zone(4, 427, 27, 440, GREY, ALL_MODES, ctrlF(11), BlackName, 3,
               label(Text::GlyphBlackName), 1));
    m3.add(12, ALL_MODES, label(Text::MenuWhiteName), WhiteName);
    b.add(zone(379, 427, 402, 440, GREY, ALL_MODES, ctrlF(12), WhiteName, 3,
               label(Text::GlyphWhiteName), 1));

    // Page 4: Alt.
    Menu<MAIN_ZONE_ROWS + 1> m4{b, 4};
    m4.blank(1, PLAY);
    m4.add(1, DATABASE | ANALYSIS, label(Text::MenuBoard), BackToBoard);
    // This place and the one to its right, from x 38, change meaning with the mode. The mode sets
    // of the rows that share a rectangle must not overlap, or one click would match two commands.
    b.add(zone(0, 16, 36, 43, GREY, DATABASE | ANALYSIS, altF(1), BackToBoard, 7, "", 0));
    m4.blank(2, RECORD | SETUP | DATABASE | SPARE);
    m4.add(2, BOARD | ANALYSIS, label(Text::MenuDatabase), DatabaseScreen);
    b.add(zone(0, 16, 36, 43, GREY, BOARD, altF(2), DatabaseScreen, 7, "", 0));
    // On the analysis screen the left place already leads back to the board, so the database
    // button moves to the right one.
    b.add(zone(38, 16, 74, 43, GREY, ANALYSIS, altF(2), DatabaseScreen, 7, "", 0));
    m4.add(3, BOARD | DATABASE, label(Text::MenuGameAnalysis), AnalysisScreen);
    m4.blank(3, allBut(BOARD | DATABASE));
    b.add(zone(38, 16, 74, 43, GREY, BOARD | DATABASE, altF(3), AnalysisScreen, 7, "", 0));
    // Row 4 has the same label in all six modes but three commands: the board modes, the database
    // and the analysis each rotate their own boards. Between them they leave no mode over, so no
    // blank is needed.
    m4.add(4, PLAY, label(Text::MenuRotate), NextOrientation);
    // The offset picks the orientation: 1 South, 2 East, 3 North, 4 West. The buttons are 82
    // pixels high and start 86 apart.
    b.add(zone(0, 48, 74, 129, GREY, PLAY, -1, Orientation + 1, 7, label(Text::South), 0));
    b.add(zone(0, 134, 74, 215, GREY, PLAY, -1, Orientation + 2, 7, label(Text::East), 0));
    b.add(zone(0, 220, 74, 301, GREY, PLAY, -1, Orientation + 3, 7, label(Text::North), 0));
    b.add(zone(0, 306, 74, 387, GREY, PLAY, -1, Orientation + 4, 7, label(Text::West), 0));
    m4.add(4, DATABASE, label(Text::MenuRotate), RotateDatabaseStrip);
    b.add(zone(453, 320, 467, 340, GREY, DATABASE, altF(4), RotateDatabaseStrip, 3,
               label(Text::GlyphRotate), 1));
    m4.add(4, ANALYSIS, label(Text::MenuRotate), RotateAnalysisStrip);
    b.add(zone(438, 27, 461, 40, GREY, ANALYSIS, altF(4), RotateAnalysisStrip, 3,
               label(Text::GlyphRotate), 1));
    m4.add(5, ALL_MODES, label(Text::MenuRandomPlay), RandomPlay);
    m4.add(6, ALL_MODES, label(Text::MenuCutValue), CutValue);
    m4.add(7, ALL_MODES, label(Text::MenuAddBookMove), AddToBook);
    m4.add(8, ALL_MODES, label(Text::MenuDeleteBranch), DeleteBranch);
    m4.add(9, ALL_MODES, label(Text::MenuCompactBook), CompactBook);
    m4.add(10, ALL_MODES, label(Text::MenuAutoSave), AutoSave);
    b.add(zone(615, 313, 635, 333, GREY, ALL_MODES, altF(10), AutoSave, 7, "", 1));
    m4.blank(11, ALL_MODES);
    m4.add(12, ALL_MODES, label(Text::MenuLanguage), Language);

    // The database screen.
    b.add(zone(90, 27, 113, 40, GREY, DATABASE, HOME, DatabaseFirst, 3, label(Text::GlyphHome), 1));
    b.add(zone(125, 27, 148, 40, GREY, DATABASE, PGUP, DatabasePageUp, 3, label(Text::GlyphPageUp),
               1));
    // Up and Down are free for the list in this mode, since the board cursor rows cover PLAY,
    // which leaves the database out.
    b.add(zone(160, 27, 183, 40, GREY, DATABASE, UP, DatabaseUp, 3, label(Text::GlyphUp), 1));
    b.add(zone(195, 27, 218, 40, GREY, DATABASE, DOWN, DatabaseDown, 3, label(Text::GlyphDown), 1));
    b.add(zone(230, 27, 253, 40, GREY, DATABASE, PGDN, DatabasePageDown, 3,
               label(Text::GlyphPageDown), 1));
    b.add(zone(265, 27, 288, 40, GREY, DATABASE, END, DatabaseLast, 3, label(Text::GlyphEnd), 1));
    // The three filters have no key and answer to clicks alone.
    b.add(
        zone(368, 27, 391, 40, GREY, DATABASE, -1, OpeningFilter, 3, label(Text::GlyphOpening), 1));
    b.add(
        zone(403, 27, 426, 40, GREY, DATABASE, -1, BlackFilter, 3, label(Text::GlyphBlackName), 1));
    b.add(
        zone(438, 27, 461, 40, GREY, DATABASE, -1, WhiteFilter, 3, label(Text::GlyphWhiteName), 1));
    for (int j = 0; j < 16; ++j)
        b.add(
            zone(7, 67 + 11 * j, 462, 75 + 11 * j, GREY, DATABASE, -1, DatabaseLine + j, 0, "", 1));
    b.add(
        zone(453, 260, 467, 280, GREY, DATABASE, LEFT, DatabaseBack, 3, label(Text::GlyphLeft), 1));
    b.add(zone(453, 290, 467, 310, GREY, DATABASE, RIGHT, DatabaseForward, 3,
               label(Text::GlyphRight), 1));
    // Ten boards in two rows of five. Board 8 is in column 3 of row 1: x 339 to 389, y 321 to 381.
    for (int i = 0; i < 10; ++i)
        b.add(zone(174 + 55 * (i % 5), 258 + 63 * (i / 5), 224 + 55 * (i % 5), 318 + 63 * (i / 5),
                   GREY, DATABASE, -1, DatabaseBoard + i, 0, "", 0));

    // The squares of the main board, numbered as the screen shows them.
    for (int sq = 0; sq < 64; ++sq) {
        // Row and column on the screen. Square 19 is row 2, column 3: x 228 to 271, y 110 to 153.
        // Squares are 44 pixels wide and 44 apart, so they touch without a gap.
        const int r = sq / 8, c = sq % 8;
        b.add(zone(96 + 44 * c, 22 + 44 * r, 139 + 44 * c, 65 + 44 * r, 0, PLAY, -1,
                   BoardSquare + sq, 0, "", 0));
    }

    // Keys of the game screens.
    b.add(keyOnly(BOARD, ENTER, PlayMove));
    // Enter has one row for each of Board, Record and SetUp; their mode sets are disjoint, so the
    // order of the rows does not matter.
    b.add(keyOnly(RECORD, ENTER, RecordEnter));
    b.add(keyOnly(SETUP, ENTER, CycleSquare));
    b.add(keyOnly(SETUP, SPACE, SetEmpty));
    b.add(keyOnly(SETUP, '0', SetEmpty));
    b.add(keyOnly(SETUP, '1', SetBlack));
    b.add(keyOnly(SETUP, '2', SetWhite));
    // Del, Backspace and Space all clear the number. Space can have another meaning in SetUp
    // because that row is live in that mode only.
    b.add(keyOnly(RECORD, DEL, ClearNumber));
    b.add(keyOnly(RECORD, BACKSPACE, ClearNumber));
    b.add(keyOnly(RECORD, SPACE, ClearNumber));
    // The digit's value is the offset: '7' gives RecordDigit + 7. The keys '1' to '8' are also
    // typed coordinates, but just in Board mode.
    for (int c = '0'; c <= '9'; ++c) b.add(keyOnly(RECORD, c, RecordDigit + (c - '0')));

    b.add(end());
    return b;
}

// Being constexpr, this forces the whole build, labels included, to be done by the compiler.
constexpr auto mainBuilt = buildMainZones();
// An extra row already fails while the table is being built; this catches a missing one, which
// would leave a zeroed row after the end mark.
static_assert(mainBuilt.n == MAIN_ZONE_ROWS + 1, "the main table has 301 rows and its end");

// Dialog rows are live in Board mode whatever screen lies under the dialog. The dialog has to poll
// with ScreenMode::Board, as askYesNo does, or none of its rows would match.
constexpr HotZone dialog(int x1, int y1, int x2, int y2, int16_t colour, int key, const char* text,
                         Command command) {
    return zone(x1, y1, x2, y2, colour, BOARD, key, command, 3, text, 1);
}

// Raise, lower, confirm, cancel: the small number dialogs share their buttons.
constexpr std::array<HotZone, 5> numberDialog(Command raise, Command lower, Command confirm,
                                              Command cancel) {
    // The four buttons sit 20 pixels apart in fixed places; the callers supply just the commands.
    // The order of the arguments is the order of the rows.
    return {dialog(346, 280, 360, 293, GREY, keys::UP, label(Text::GlyphUp), raise),
            dialog(366, 280, 380, 293, GREY, keys::DOWN, label(Text::GlyphDown), lower),
            dialog(386, 280, 400, 293, GREEN, keys::ENTER, label(Text::GlyphEnter), confirm),
            dialog(406, 280, 420, 293, RED, keys::ESC, label(Text::GlyphEsc), cancel), end()};
}

// Adds the eight buttons, then 32 file lines, then one more key row. The corners are -1
// throughout, so the rows need their rectangles set in a copy before they can be clicked.
constexpr auto buildFileDialogZones() {
    Builder<FILE_DIALOG_ROWS + 1> b;
    const int16_t none = -1;
    b.add(dialog(none, none, none, none, GREY, keys::HOME, label(Text::GlyphHome), FileFirst));
    b.add(dialog(none, none, none, none, GREY, keys::PGUP, label(Text::GlyphBack), FilePageUp));
    b.add(dialog(none, none, none, none, GREY, keys::UP, label(Text::GlyphUp), FileUp));
    b.add(dialog(none, none, none, none, GREY, keys::DOWN, label(Text::GlyphDown), FileDown));
    b.add(
        dialog(none, none, none, none, GREY, keys::PGDN, label(Text::GlyphForward), FilePageDown));
    b.add(dialog(none, none, none, none, GREY, keys::END, label(Text::GlyphEnd), FileLast));
    b.add(dialog(none, none, none, none, GREEN, keys::ENTER, label(Text::GlyphEnter), FileConfirm));
    b.add(dialog(none, none, none, none, RED, keys::ESC, label(Text::GlyphEsc), FileCancel));
    for (int i = 0; i < 32; ++i)
        b.add(zone(none, none, none, none, 0, BOARD, -1, FileLine + i, 0, "", 0));
    // Enter again, with the command of the confirm button, so both rows lead to the same result.
    // It counts as a row of its own: 8 + 32 + 1 = 41.
    b.add(keyOnly(BOARD, keys::ENTER, FileConfirm));
    b.add(end());
    return b;
}

constexpr auto fileDialogBuilt = buildFileDialogZones();
static_assert(fileDialogBuilt.n == FILE_DIALOG_ROWS + 1);

}  // namespace

// The working copy, which the program changes as it runs; mainBuilt keeps the rows as they were
// built.
std::array<HotZone, MAIN_ZONE_ROWS + 1> mainZones = mainBuilt.rows;

// The rate keys are the first digits of the rates, such as '1' for 1200 and '4' for 4800; the
// ports take '0' and '9', which no rate uses.
const std::array<HotZone, 10> rs232Zones = {
    dialog(400, 110, 440, 123, GREY, '0', label(Text::Com1), Com1),
    dialog(400, 124, 440, 137, GREY, '9', label(Text::Com2), Com2),
    dialog(350, 110, 390, 123, GREY, '3', label(Text::Baud300), Baud300),
    dialog(350, 124, 390, 137, GREY, '6', label(Text::Baud600), Baud600),
    dialog(350, 138, 390, 151, GREY, '1', label(Text::Baud1200), Baud1200),
    dialog(350, 152, 390, 165, GREY, '2', label(Text::Baud2400), Baud2400),
    dialog(350, 166, 390, 179, GREY, '4', label(Text::Baud4800), Baud4800),
    dialog(400, 145, 440, 158, GREEN, keys::ENTER, label(Text::GlyphEnter), SerialConfirm),
    dialog(400, 166, 440, 179, RED, keys::ESC, label(Text::GlyphEsc), SerialCancel),
    end()};

// This table and the next two share places and keys and differ in their commands alone, so each
// dialog gets its own codes back.
const std::array<HotZone, 5> scoreZones =
    numberDialog(ScoreUp, ScoreDown, ScoreConfirm, ScoreCancel);
const std::array<HotZone, 5> cutValueZones =
    numberDialog(CutValueUp, CutValueDown, CutValueConfirm, CutValueCancel);
const std::array<HotZone, 5> timeLimitZones =
    numberDialog(TimeUp, TimeDown, TimeConfirm, TimeCancel);

// The order is fixed: askYesNo sets the labels of rows 0 and 2, and setYesNoKeys overwrites the
// keys of rows 0 to 3. The Esc row comes after those, so it keeps meaning No in every language.
const std::array<HotZone, 6> yesNoZones = {
    dialog(337, 280, 372, 293, GREEN, 'S', label(Text::Yes), Yes),
    keyOnly(BOARD, 's', Yes),
    dialog(380, 280, 415, 293, RED, 'N', label(Text::No), No),
    keyOnly(BOARD, 'n', No),
    keyOnly(BOARD, keys::ESC, No),
    end()};

// The rows are not in screen order: Esc is the leftmost button, at x 499.
const std::array<HotZone, 4> helpPageZones = {
    dialog(539, 438, 578, 451, GREEN, keys::PGUP, label(Text::GlyphPageUp), HelpPageUp),
    dialog(579, 438, 618, 451, GREEN, keys::PGDN, label(Text::GlyphPageDown), HelpPageDown),
    dialog(499, 438, 538, 451, RED, keys::ESC, label(Text::GlyphEsc), HelpClose), end()};

const std::array<HotZone, FILE_DIALOG_ROWS + 1> fileDialogZones = fileDialogBuilt.rows;

// Writes by position, so the table must be laid out like yesNoZones and have at least four rows.
// It changes keys only; the caller sets the labels, and must pass a writable copy.
void setYesNoKeys(HotZone* table, const char* yesLabel, const char* noLabel) {
    // Through uint8_t because char may be signed: byte 196 would otherwise become -60, and byte
    // 255 would become -1, the value for no key.
    const int16_t yes = int16_t(uint8_t(yesLabel[0])), no = int16_t(uint8_t(noLabel[0]));
    table[0].key = yes;
    // Capitals and small letters lie 32 apart in ASCII: 'J' is 74 and 'j' is 106. The label has to
    // start with a capital for this to give its small form.
    table[1].key = int16_t(yes + 32);
    table[2].key = no;
    table[3].key = int16_t(no + 32);
}

}  // namespace kelpo
