// The name dialog driven by scripted keys and clicks on the headless backend, over folders and
// name sources made for each test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/dialog_run.h"
#include "archive/game_database.h"
#include "archive/name_dialog.h"
#include "archive/text_diagram.h"
#include "board/position_helpers.h"
#include "platform/headless_platform.h"
#include "screen/input_devices.h"
#include "screen/text_pool.h"
#include "screen/windows.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;
using test::DialogRun;
using test::TempDir;

// "alt" is as short as the prefix can be: "al" would fit alpha.txt as well. No Esc added by the
// helper means that the script closed the dialog by itself; any other count tells that it was
// still open when the script ran out.
TEST(NameDialog, PrefixThenEnterCopiesTheEntryAndTheSecondEnterLoadsIt) {
    TempDir d;
    d.write("alpha.txt", "a");
    d.write("beta.txt", "b");
    d.write("alto.txt", "c");
    DialogRun run("type alt\nkey Enter\nkey Enter\n");
    std::string text;
    EXPECT_EQ(run.choose(NameKind::LoadFile, d.path, text), 1);
    EXPECT_EQ(text, d.path + "alto.txt");
    EXPECT_EQ(run.escapesAdded, 0);

    // One Enter only copies: the Esc keys then clear the line and cancel.
    DialogRun once("type alp\nkey Enter\n");
    EXPECT_EQ(once.choose(NameKind::LoadFile, d.path, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(once.escapesAdded, 2);
}

TEST(NameDialog, ANameNoListedFileBeginsWithIsAcceptedAtOnceAndNothingIsCreated) {
    TempDir d;
    d.write("game.txt", "old");
    DialogRun run("type new.txt\nkey Enter\n");
    std::string text;
    EXPECT_EQ(run.choose(NameKind::SaveFile, d.path, text), 1);
    EXPECT_EQ(text, d.path + "new.txt");
    EXPECT_TRUE(run.questions.empty());
    // The dialog only hands back a name. Creating the file is left to its caller, so the folder
    // must still hold just the old one.
    EXPECT_EQ(d.names(), std::vector<std::string>{"game.txt"});
}

TEST(NameDialog, PickingAFolderListsIt) {
    TempDir d;
    // "sub" and "solo.txt" share their first letter, so the scripts type enough to tell them
    // apart. In the first script one Enter picks the folder and lists it, and two more copy and
    // accept inner.txt; typing the separator in the second script saves the first Enter.
    fs::create_directory(d.path + "sub");
    d.write("sub/inner.txt", "x");
    d.write("solo.txt", "y");
    fs::create_directory(d.path + ".hidden");
    // A backslash typed is taken as the separator.
    for (const char* script :
         {"type su\nkey Enter\nkey Enter\nkey Enter\n", "type sub\\\nkey Enter\nkey Enter\n"}) {
        DialogRun run(script);
        std::string text;
        EXPECT_EQ(run.choose(NameKind::LoadFile, d.path, text), 1) << script;
        EXPECT_EQ(text, d.path + "sub/inner.txt") << script;
    }
}

TEST(NameDialog, EscapeClearsTheLineThenCancels) {
    TempDir d;
    d.write("a.txt", "a");
    DialogRun run("key Esc\nkey Esc\n");
    std::string text;
    EXPECT_EQ(run.choose(NameKind::LoadFile, d.path, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(run.escapesAdded, 0);
}

TEST(NameDialog, ListKeysAndClicksMoveTheSelection) {
    TempDir d;
    for (int i = 0; i < 100; ++i) {
        char name[16];
        // Three digits make the order of the names the order of the numbers, so entry 34 of the
        // list is f034.txt.
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        d.write(name, "x");
    }
    std::string down33;
    for (int i = 0; i < 33; ++i) down33 += "key Down\n";
    // The rows start at y 34 and are 11 pixels high, and 5 more lands in the middle of one: row 5
    // is clicked at y 94. The second value is for row 30, at y 369.
    const int row5 = 34 + 11 * 5 + 5, row40 = 34 + 11 * 30 + 5;
    const std::string click5 = "click 300 " + std::to_string(row5) + "\n";
    const std::string click30 = "click 300 " + std::to_string(row40) + "\n";
    // The list shows 32 rows, and PgDn moves by 32 while PgUp moves by 30, so two down and one up
    // end at 64 - 30 = 34. A fourth PgDn has nowhere to go and leaves entry 96. After End the
    // selection is on row 31 and keeps that row while the view moves up, so with the top back at 0
    // entry 31 is picked. With the top at 96, row 30 would be entry 126, which becomes 99.
    const struct {
        std::string keys;
        int picked;
    } cases[] = {
        {"key PgDn\nkey PgDn\nkey PgUp\n", 34},  // down 32 twice, up 30
        {"key PgDn\nkey PgUp\nkey PgUp\n", 0},   // up stops at the top
        {"key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n", 96},
        {"key End\n", 99},
        {"key End\nkey Home\n", 0},
        {"key PgDn\nkey Down\nkey Down\n", 34},
        {down33, 33},  // row 31 reached, then the view scrolls
        {"key PgDn\nkey Up\n", 31},
        {"key End\nkey PgUp\nkey PgUp\nkey PgUp\n", 31},  // top 68, 38, 8, 0
        {click5, 5},
        {"key PgDn\nkey PgDn\nkey PgDn\n" + click30, 99},  // past the end: the last entry
    };
    for (const auto& c : cases) {
        // A click on the selected row confirms as Enter does.
        DialogRun run(c.keys + "key Enter\nkey Enter\n");
        std::string text;
        EXPECT_EQ(run.choose(NameKind::LoadFile, d.path, text), 1) << c.keys;
        char want[16];
        std::snprintf(want, sizeof want, "f%03d.txt", c.picked);
        EXPECT_EQ(text, d.path + want) << c.keys;
    }
    // The first click selects row 5, the second copies it as an Enter would, and the Enter accepts
    // it.
    DialogRun twice(click5 + click5 + "key Enter\n");
    std::string text;
    EXPECT_EQ(twice.choose(NameKind::LoadFile, d.path, text), 1);
    EXPECT_EQ(text, d.path + "f005.txt");
}

TEST(NameDialog, APictureNameEndsInPcxABareNameGetsItOthersAreRefused) {
    TempDir d;
    // The extension is compared without regard to case and added in capitals when the name has no
    // dot. A dot with nothing after it counts as a wrong extension. A refused name leaves the
    // dialog open, so the two Enters on pic.bmp are refused twice, and the added Esc keys then
    // cancel and empty the buffer.
    const struct {
        const char* script;
        int result;
        const char* name;  // the name chosen, under the folder
        int refusals;
    } cases[] = {
        {"type pic.pcx\nkey Enter\n", 1, "pic.pcx", 0},
        {"type pic1\nkey Enter\n", 1, "pic1.PCX", 0},
        {"type pic.bmp\nkey Enter\nkey Enter\n", 0, "", 2},
        {"type pic.\nkey Enter\n", 0, "", 1},
    };
    for (const auto& c : cases) {
        DialogRun run(c.script);
        int refusals = 0;
        NameDialogSetup setup = run.setup();
        // This replaces the counter that setup() installs, so the refusals are found in the local
        // variable and not in run.refusals.
        setup.refused = [&] { ++refusals; };
        // The buffer starts as zeros, which ends the copied path.
        std::array<char, 52> buffer{};
        std::copy(d.path.begin(), d.path.end(), buffer.begin());
        EXPECT_EQ(chooseName(run.s, buffer, NameKind::SavePicture, setup), c.result) << c.script;
        EXPECT_EQ(std::string(buffer.data()), c.result ? d.path + c.name : "") << c.script;
        EXPECT_EQ(refusals, c.refusals) << c.script;
    }
    EXPECT_TRUE(d.names().empty());
}

TEST(NameDialog, WritingOverAFileAsksFirstAndLeavesItAsItWas) {
    TempDir d;
    // The length is given because the text holds a zero byte, where a plain C string would stop: 9
    // letters and blanks, the line end, the zero and the FF make 13.
    const std::string old = std::string("old bytes\r\n\0\xFF", 13);
    d.write("game.txt", old);
    d.write("old.PCX", old);
    // "game" is only a prefix, so the first Enter copies game.txt and the second raises the
    // question. The answer 0 keeps the dialog open until the added Esc keys cancel it, which gives
    // the result 0.
    const struct {
        NameKind kind;
        const char* script;
        int answer, result;
    } cases[] = {
        {NameKind::SaveFile, "type game\nkey Enter\nkey Enter\n", 0, 0},
        {NameKind::SaveFile, "type game\nkey Enter\nkey Enter\n", 1, 1},
        // Typed whole, the picture's name is missed by its pattern: it is asked about all
        // the same.
        {NameKind::SavePicture, "type old.PCX\nkey Enter\n", 0, 0},
        {NameKind::SavePicture, "type old.PCX\nkey Enter\n", 1, 1},
    };
    for (const auto& c : cases) {
        DialogRun run(c.script);
        run.answer = c.answer;
        std::string text;
        EXPECT_EQ(run.choose(c.kind, d.path, text), c.result) << c.script;
        // Exactly one question: neither copying the name nor closing the dialog asks again.
        EXPECT_EQ(run.questions, std::vector<std::string>{poolText(Text::AskOverwrite)})
            << c.script;
        // The bytes stay the same after a yes as well, since the dialog gives permission to write
        // but does not write.
        EXPECT_EQ(d.read("game.txt"), old);
        EXPECT_EQ(d.read("old.PCX"), old);
    }
}

TEST(NameDialog, AReadOnlyFolderKeepsTheDialogOpenAloudAndLosesNothing) {
    TempDir d;
    d.write("kept.txt", "mine");
    // Files can be listed and reached but none added or removed. The second script shows that a
    // file that exists is refused too when its folder cannot be written.
    fs::permissions(d.path, fs::perms::owner_read | fs::perms::owner_exec);
    for (const char* script : {"type new.txt\nkey Enter\n", "type kept\nkey Enter\nkey Enter\n"}) {
        DialogRun run(script);
        // A yes is prepared for the overwrite question, so a no cannot be the cause of the result
        // 0.
        run.answer = 1;
        std::string text;
        EXPECT_EQ(run.choose(NameKind::SaveFile, d.path, text), 0) << script;
        EXPECT_EQ(run.escapesAdded, 2) << script;  // still open when the script ended
        EXPECT_EQ(run.refusals, 1) << script;
    }
    fs::permissions(d.path, fs::perms::owner_all);
    EXPECT_EQ(d.names(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(d.read("kept.txt"), "mine");
}

TEST(NameDialog, FileTests) {
    TempDir d;
    d.write("f.txt", "x");
    fs::create_directory(d.path + "dir");
    // Opening a pipe for reading normally waits until someone writes to it, so the test for a
    // readable file has to turn it down without getting stuck.
    mkfifo((d.path + "pipe").c_str(), 0600);
    EXPECT_TRUE(canReadFile(d.path + "f.txt"));
    EXPECT_FALSE(canReadFile(d.path + "dir"));
    EXPECT_FALSE(canReadFile(d.path + "pipe"));
    EXPECT_FALSE(canReadFile(d.path + "missing"));
    EXPECT_TRUE(canReplaceFile(d.path + "f.txt"));
    EXPECT_TRUE(canReplaceFile(d.path + "new.txt"));
    EXPECT_FALSE(canReplaceFile(d.path + "dir"));
    EXPECT_FALSE(canReplaceFile(d.path + "dir/"));
    EXPECT_FALSE(canReplaceFile(d.path + "nowhere/new.txt"));
    fs::permissions(d.path + "f.txt", fs::perms::owner_read);
    EXPECT_FALSE(canReplaceFile(d.path + "f.txt"));  // marked read-only by its owner
    // The link points to a file that does not exist, but the folder it would go into does, so
    // writing through the link can work.
    fs::create_symlink(d.path + "dir/target.txt", d.path + "link.txt");
    EXPECT_TRUE(canReplaceFile(d.path + "link.txt"));
    // The tests leave nothing behind.
    EXPECT_EQ(d.names(), (std::vector<std::string>{"dir", "f.txt", "link.txt", "pipe"}));
    // Trying out the link must not leave its target behind.
    EXPECT_TRUE(fs::is_empty(d.path + "dir"));
}

// The image ends where the games would begin, so it holds names but no game. Players take 20 bytes
// each and tournaments 32, with the year at byte 25; the zeros around the texts end them.
std::vector<uint8_t> smallDatabase() {
    std::vector<uint8_t> db(DB_GAME_OFFSET, 0);
    const char* players[] = {"Rossi Mario", "Bianchi", "rosa", "Verdi"};
    db[2] = 4;
    for (int p = 0; p < 4; ++p)
        std::memcpy(&db[DB_PLAYER_OFFSET + 20 * p], players[p], std::strlen(players[p]));
    const char* tournaments[][2] = {{"Campionato", "1990"}, {"Coppa", "1991"}};
    for (int t = 0; t < 2; ++t) {
        std::memcpy(&db[DB_TOURNAMENT_OFFSET + 32 * t], tournaments[t][0],
                    std::strlen(tournaments[t][0]));
        std::memcpy(&db[DB_TOURNAMENT_OFFSET + 32 * t + 25], tournaments[t][1], 4);
    }
    return db;
}

TEST(NameDialog, NamesFromTheOpeningsAndTheDatabase) {
    TempDir d;
    const std::vector<uint8_t> db = smallDatabase();
    d.write("K5THOR.DBA", std::string(db.begin(), db.end()));
    std::string openings = "$ comment\n";
    // The name of an opening starts at column 60: 10 characters of moves and 50 blanks here, 4 and
    // 56 in the next line. The line that begins with $ must not show up as an opening.
    openings += std::string("f5d6c3d3c4") + std::string(50, ' ') + "Tiger\n";
    openings += std::string("f5f6") + std::string(56, ' ') + "Parallel\n";
    d.write("K5APRE.Dat", openings);
    const NameSources sources{d.path + "K5APRE.Dat", d.path + "K5THOR.DBA"};
    // Typed prefixes match whatever their case: "ros" fits both "Rossi Mario" and "rosa", the
    // first is selected, and Down reaches the other. Notes are listed with the year first, so
    // typing 1991 finds "1991 Coppa". A player's name is cut to 19 characters, which turns "Nome
    // molto lungo davvero" into "Nome molto lungo da".
    const struct {
        NameKind kind;
        const char* script;
        const char* initial;
        const char* chosen;
    } cases[] = {
        {NameKind::OpeningName, "type TI\nkey Enter\nkey Enter\n", "", "Tiger"},
        {NameKind::OpeningName, "key Enter\nkey Enter\n", "", "Parallel"},  // sorted first
        {NameKind::BlackName, "type ros\nkey Enter\nkey Enter\n", "", "Rossi Mario"},
        {NameKind::WhiteName, "type RO\nkey Down\nkey Enter\nkey Enter\n", "", "rosa"},
        {NameKind::WhiteName, "type Nuovo\nkey Enter\n", "", "Nuovo"},  // not listed
        {NameKind::GameNotes, "type 1991\nkey Enter\nkey Enter\n", "", "1991 Coppa"},
        // An initial text is cut to the longest the kind takes, trailing blanks go.
        {NameKind::BlackName, "key Enter\n", "Nome molto lungo davvero", "Nome molto lungo da"},
        {NameKind::GameNotes, "key End\nkey space\nkey space\nkey Enter\n", "Torneo", "Torneo"},
    };
    for (const auto& c : cases) {
        DialogRun run(c.script);
        std::string text;
        EXPECT_EQ(run.choose(c.kind, c.initial, text, sources), 1) << c.script;
        EXPECT_EQ(text, c.chosen) << c.script;
    }
}

TEST(NameDialog, ARunThatEndsCancelsTheDialog) {
    DialogRun run("type Rossi\n");
    // quitting() answers true from the start, so the dialog has to give up without an Esc. It
    // counts as a cancel: the initial text is emptied, not returned.
    run.ending = true;
    std::string text;
    EXPECT_EQ(run.choose(NameKind::BlackName, "Bianchi", text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(run.escapesAdded, 0);
}

TEST(NameDialog, WithoutMemoryNothingIsShown) {
    // Room for neither the list nor the window: the text is emptied; room for the list only:
    // the user saw nothing, so the text stays.
    const struct {
        int32_t paragraphs;
        // The limit is counted in paragraphs of 16 bytes, hence the division. The second value
        // lets the list fit and leaves too little for the window.
        const char* text;
    } cases[] = {{100, ""}, {NAME_LIST_BYTES / 16 + 2000, "Rossi"}};
    for (const auto& c : cases) {
        DialogRun run("");
        const std::vector<uint8_t> before = run.pixels();
        setBlockMemoryLimit(c.paragraphs);
        std::string text;
        EXPECT_EQ(run.choose(NameKind::BlackName, "Rossi", text), 0);
        // The limit does not belong to the run, so it is lifted here; otherwise the dialogs of
        // later tests would be short of memory as well.
        setBlockMemoryLimit(-1);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(run.pixels(), before);
        // The list's block must be given back too when the window that should follow it cannot be
        // had.
        EXPECT_EQ(blockMemoryInUse(), 0);
    }
}

TEST(NameDialog, TheScreenComesBackAndTheLayoutIsDrawn) {
    TempDir d;
    Position start;
    setStartRows(start);
    // setStartRows is followed by a recount because the diagram is made from a whole position,
    // with its counts in step with the rows.
    recountPosition(start);
    const int16_t moves[] = {37, 43, 34, 29, 44, 26, 45};
    d.write("partita1.txt",
            formatTextDiagram("Campionato Italiano", "Rossi", "Bianchi", start, moves, 1));
    for (const char* name : {"partita2.txt", "finale.txt", "diagramma.pcx", "K5Config.Dat"})
        d.write(name, "x");
    fs::create_directory(d.path + "tornei");
    // Run in the folder, as the program runs in its own.
    const fs::path was = fs::current_path();
    // With an empty initial text the dialog lists the current folder. The old one is restored
    // right after the run, before the ASSERT below, which could leave the test early.
    fs::current_path(d.path);
    DialogRun run("type p\nshot file-dialog.png\nkey Enter\nkey Esc\nkey Esc\n", KELPO_PICTURE_DIR);
    // With two events left only the Esc keys are still to come, so the picture is taken after
    // Enter has copied partita1.txt and before the line is cleared.
    run.snapshotAt = 2;  // the name copied
    const std::vector<uint8_t> before = run.pixels();
    std::string text;
    EXPECT_EQ(run.choose(NameKind::LoadFile, "", text), 0);
    fs::current_path(was);
    EXPECT_TRUE(run.backend->failedShots.empty());
    // The dialog must put back every pixel it covered. That is why the checks below look at the
    // snapshot: on the screen itself nothing of the dialog is left.
    EXPECT_EQ(run.pixels(), before);
    // While it was open: the list rows, the count, the edit line and the preview.
    ASSERT_FALSE(run.snapshot.empty());
    // Texts are checked by a least number of pixels in their colour, which shows that something is
    // drawn there without fixing its exact shape.
    EXPECT_GT(run.count(290, 36, 400, 43, 15), 20);   // the selected row, in white
    EXPECT_GT(run.count(550, 390, 572, 397, 0), 3);   // the count
    EXPECT_GT(run.count(290, 403, 400, 410, 0), 20);  // the name copied into the line
    EXPECT_GT(run.count(18, 18, 262, 30, 15), 20);    // the file's first line
    // Both edges count, so the area is 262 - 18 + 1 = 245 wide and 262 - 250 + 1 = 13 high, and
    // all of it must have the one colour, with no text in it.
    EXPECT_EQ(run.count(18, 250, 262, 262, 8), 245 * 13);
}

}  // namespace
}  // namespace kelpo
