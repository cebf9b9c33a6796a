/*
 * Runs short scripts through the parser and the headless platform, with each test playing the
 * program's part. parseScript turns the text into events, and the backend hands them out only as
 * the test looks at the devices or pumps events, so the order of those calls decides what is seen
 * and how far the virtual clock moves. Pixels, tones, serial bytes and failed shots stay in the
 * backend, where the tests read them. The last tests check the PNG codec and the file functions
 * without a script.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/safe_file.h"
#include "platform/file_io.h"
#include "platform/headless_platform.h"
#include "platform/screenshot.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

using Kind = ScriptEvent::Kind;

// A parse error is reported without ending the test, so the message names the script line and the
// backend is still built.
std::unique_ptr<HeadlessBackend> run(const char* script, std::string shotDir = "") {
    const ScriptParse parsed = parseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.error;
    return makeHeadlessPlatform(parsed.events, std::move(shotDir));
}

// The comment and the blank line give no event, and type gives one per character, its inner space
// included: two keys, the four characters of "f5 x" and seven other commands make 13.
TEST(Script, ReadsEveryKindOfLine) {
    const ScriptParse p = parseScript(
        "# a comment\n"
        "key F2\r\n"
        "  key Shift+F7\n"
        "\n"
        "type f5 x\n"
        "click 10 479\n"
        "rclick 639 0\n"
        "hold Ctrl\n"
        "release\n"
        "wait 18\n"
        "shot board.png\n"
        "quit\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.events.size(), 13u);
    EXPECT_EQ(p.events[0].code, 316);
    EXPECT_EQ(p.events[0].line, 2);
    EXPECT_EQ(p.events[1].code, 346);
    EXPECT_EQ(p.events[2].code, 'f');
    EXPECT_EQ(p.events[3].code, '5');
    EXPECT_EQ(p.events[4].code, ' ');
    EXPECT_EQ(p.events[5].code, 'x');
    EXPECT_EQ(p.events[6].kind, Kind::Click);
    EXPECT_EQ(p.events[6].y, 479);
    EXPECT_EQ(p.events[7].kind, Kind::RightClick);
    EXPECT_EQ(p.events[8].code, 3);
    EXPECT_EQ(p.events[9].kind, Kind::Release);
    EXPECT_EQ(p.events[10].ticks, 18);
    EXPECT_EQ(p.events[11].path, "board.png");
    EXPECT_EQ(p.events[12].kind, Kind::Quit);
}

TEST(Script, ReportsTheFirstBadLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"key F2\nkey F13\n", 2},   {"click 640 0\n", 1},  {"click 1\n", 1}, {"click 1 2 3\n", 1},
        {"rclick -1 5\n", 1},       {"hold Meta\n", 1},    {"wait\n", 1},    {"wait -3\n", 1},
        {"wait 1x\n", 1},           {"shot pic.gif\n", 1}, {"shot\n", 1},    {"jump 3\n", 1},
        {"key F1\n\n#\ntype\n", 4}, {"quit now\n", 1},     {"key\n", 1},
    };
    for (const Case& c : cases) {
        const ScriptParse p = parseScript(c.text);
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_FALSE(p.error.empty());
        EXPECT_TRUE(p.events.empty());
    }
    EXPECT_EQ(loadScript("/nonexistent/script.txt").errorLine, 1);
}

TEST(Headless, KeysWaitUntilTheProgramReadsThem) {
    auto b = run("key F2\ntype ab\n");
    Keyboard& k = *b->platform().keyboard();
    EXPECT_TRUE(k.keyPending());
    EXPECT_TRUE(k.keyPending());  // looking does not consume
    EXPECT_EQ(k.readKey(), 316);
    EXPECT_EQ(k.readKey(), 'a');
    EXPECT_EQ(k.readKey(), 'b');
    // Taking the last key does not end the script; only a later look that finds nothing left does,
    // so the program can still act on that key.
    EXPECT_FALSE(b->quitRequested());
    EXPECT_FALSE(k.keyPending());
    EXPECT_EQ(k.readKey(), 0);
    EXPECT_TRUE(b->quitRequested());
    EXPECT_TRUE(b->platform().quitting());
}

// Each click takes two mouse reads, one with the button down and one with it up. Button values are
// 1 for left and 2 for right. Looking at the keyboard in between neither releases the button nor
// lets the key overtake the second click.
TEST(Headless, AClickIsOnePressedReadThenTheRelease) {
    auto b = run("click 100 200\nrclick 5 6\nkey x\n");
    Mouse& m = *b->platform().mouse();
    Keyboard& k = *b->platform().keyboard();
    EXPECT_FALSE(k.keyPending());  // the key waits behind the clicks
    MouseState s = m.state();
    EXPECT_EQ(s.buttons, 1);
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 200);
    EXPECT_FALSE(k.keyPending());
    s = m.state();
    EXPECT_EQ(s.buttons, 0);
    EXPECT_EQ(s.x, 100);
    s = m.state();
    EXPECT_EQ(s.buttons, 2);
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(m.state().buttons, 0);
    EXPECT_EQ(m.state().buttons, 0);
    EXPECT_EQ(k.readKey(), 'x');
    EXPECT_EQ(m.state().x, 5);
}

// The wait of 3 costs three looks that find no key, taking the clock from 0 to 3. The fourth look
// gets past the release and finds Esc, so the modifier is 0 from there on. Asking for the modifier
// costs no tick.
TEST(Headless, HeldModifiersAndWaitsPassAsTheProgramLooks) {
    auto b = run("hold Alt\nwait 3\nrelease\nkey Esc\n");
    Keyboard& k = *b->platform().keyboard();
    EXPECT_EQ(k.heldModifier(), 4);
    EXPECT_EQ(b->ticks.now(), 0);
    // One tick per look at the keyboard; the key is not seen until the wait is over.
    EXPECT_FALSE(k.keyPending());
    EXPECT_FALSE(k.keyPending());
    EXPECT_EQ(b->ticks.now(), 2);
    EXPECT_EQ(k.heldModifier(), 4);
    EXPECT_FALSE(k.keyPending());
    EXPECT_EQ(b->ticks.now(), 3);
    EXPECT_TRUE(k.keyPending());
    EXPECT_EQ(k.heldModifier(), 0);
    EXPECT_EQ(k.readKey(), 27);
    // After the end time keeps moving, so a program waiting on the clock finishes.
    EXPECT_FALSE(k.keyPending());
    EXPECT_FALSE(k.keyPending());
    EXPECT_GT(b->ticks.now(), 3);
}

TEST(Headless, AProgramWaitingOnlyForKeysIsNotHungByAClick) {
    auto b = run("click 1 1\nkey a\n");
    Keyboard& k = *b->platform().keyboard();
    // The key stays behind the click because nobody reads the mouse, yet time must start moving.
    // The bound of 200 looks makes a stuck clock fail the test instead of hanging it.
    for (int i = 0; i < 200 && b->ticks.now() == 0; ++i) EXPECT_FALSE(k.keyPending());
    EXPECT_GT(b->ticks.now(), 0);
    // The input loop reads the mouse on every pass: there a click costs no time.
    b->ticks.set(0);
    EXPECT_EQ(b->platform().mouse()->state().buttons, 1);
    EXPECT_FALSE(k.keyPending());
    EXPECT_EQ(b->platform().mouse()->state().buttons, 0);
    EXPECT_EQ(k.readKey(), 'a');
    EXPECT_EQ(b->ticks.now(), 0);
}

TEST(Headless, QuitEndsTheScriptAtOnce) {
    auto b = run("quit\nkey a\n");
    EXPECT_FALSE(b->platform().keyboard()->keyPending());
    EXPECT_TRUE(b->platform().quitting());
}

TEST(Headless, ShotsShowWhatWasDrawnAfterTheEventBefore) {
    const fs::path dir = fs::temp_directory_path() / "kelpo_headless_shots";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto b = run("key a\nshot one.png\nshot two.PCX\nshot /nonexistent/dir/x.png\n", dir.string());
    b->video.setMode(true);
    EXPECT_EQ(b->platform().keyboard()->readKey(), 'a');
    // The program answers the key by drawing; the shot is taken at its next look.
    for (int x = 0; x < 8; ++x) b->video.pixels()[3 * SCREEN_WIDTH + x] = 12;
    EXPECT_FALSE(fs::exists(dir / "one.png"));
    // This single look takes all three shots, since no event between them waits for the program.
    b->platform().pumpEvents();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile((dir / "one.png").string(), bytes, 1 << 22));
    RgbImage img;
    ASSERT_TRUE(decodePng(bytes, img));
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    // Row 3, pixel 7 is the last of the eight drawn, at byte (1920 + 7) * 3 = 5781. Palette levels
    // run to 63, so 21 becomes 21 * 255 / 63 = 85.
    const size_t at = (size_t(3) * 640 + 7) * 3;
    EXPECT_EQ(img.rgb[at], 255);  // colour 12 of the default palette: 63, 21, 21
    EXPECT_EQ(img.rgb[at + 1], 85);
    EXPECT_EQ(img.rgb[at + 3 * 1], 0);  // pixel 8 is still black
    ASSERT_TRUE(readWholeFile((dir / "two.PCX").string(), bytes, 1 << 22));
    EXPECT_EQ(bytes, encodeScreenPcx(b->video));
    // An absolute path is not put under the shot directory, and a shot that cannot be written is
    // listed by its path.
    EXPECT_EQ(b->failedShots, std::vector<std::string>{"/nonexistent/dir/x.png"});
    fs::remove_all(dir);
}

TEST(Headless, SpeakerAndSerialKeepLogs) {
    auto b = run("wait 2\n");
    b->platform().keyboard()->keyPending();
    // The look before this spent one tick of the wait, so both tones are logged at tick 1.
    b->platform().speaker()->tone(10847, 150);
    b->platform().speaker()->tone(0, 150);
    EXPECT_EQ(b->speaker.log, (std::vector<ToneRecord>{{1, 10847, 150}, {1, 0, 150}}));

    SerialPort& port = *b->platform().serialPort(1);
    EXPECT_FALSE(port.writeByte('x'));  // closed
    EXPECT_FALSE(port.open(0));
    ASSERT_TRUE(port.open(1));
    EXPECT_EQ(b->com1.divisor(), 1);
    EXPECT_TRUE(port.writeByte('c'));
    EXPECT_TRUE(port.writeByte(13));
    EXPECT_EQ(b->com1.sent, (std::vector<uint8_t>{'c', 13}));
    EXPECT_EQ(port.readByte(), -1);
    b->com1.feed("f5");
    EXPECT_EQ(port.readByte(), 'f');
    EXPECT_EQ(port.readByte(), '5');
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_TRUE(b->com2.sent.empty());
}

// The loop looks until the key appears, which may be later than 150 ms but not earlier, so only
// the lower bound is checked.
TEST(Headless, SleepHoldsTheNextEventBackInRealTimeAndPausesAreLogged) {
    EXPECT_FALSE(parseScript("sleep\n").ok());
    EXPECT_FALSE(parseScript("sleep -5\n").ok());
    auto b = run("sleep 150\nkey a\n");
    const auto start = std::chrono::steady_clock::now();
    Keyboard& k = *b->platform().keyboard();
    EXPECT_FALSE(k.keyPending());
    EXPECT_FALSE(b->quitRequested());  // a sleeping script has not ended
    while (!k.keyPending()) b->platform().pumpEvents();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(k.readKey(), 'a');
    EXPECT_EQ(b->ticks.now(), 0);  // real time, not virtual

    ASSERT_TRUE(b->com2.open(24));
    b->platform().pause(72);
    b->com2.writeByte('E');
    // Pauses and sent bytes share one log, which keeps their order: 0 marks the pause of 72 and 2
    // the byte sent on com2.
    EXPECT_EQ(b->linkLog, (std::vector<LinkRecord>{{0, 72}, {2, 'E'}}));
}

// A 3 by 2 picture needs 3 * 2 * 3 = 18 bytes. Dropping one leaves 17, which no longer fits the
// size, so encoding is refused.
TEST(Png, RoundTripsAndRefusesGarbage) {
    RgbImage img;
    img.width = 3;
    img.height = 2;
    img.rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 255};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(img, bytes));
    RgbImage back;
    ASSERT_TRUE(decodePng(bytes, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.rgb, img.rgb);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(decodePng(bytes, back));
    img.rgb.pop_back();
    EXPECT_FALSE(encodePng(img, bytes));
}

// Replacing three bytes by one must leave no tail, so the read gives just {9}. Reading three bytes
// with a cap of 2 fails and empties the buffer instead of leaving the old {9}.
TEST(FileIo, ReplacingWritesWholeFilesAndReadsAreCapped) {
    const fs::path dir = fs::temp_directory_path() / "kelpo_file_io";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "f.bin").string();
    const std::vector<uint8_t> a = {1, 2, 3}, b = {9};
    ASSERT_TRUE(replaceFile(path, a).ok());
    ASSERT_TRUE(replaceFile(path, b).ok());
    std::vector<uint8_t> got;
    ASSERT_TRUE(readWholeFile(path, got, 10));
    EXPECT_EQ(got, b);
    ASSERT_TRUE(replaceFile(path, a).ok());
    EXPECT_FALSE(readWholeFile(path, got, 2).ok());
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(replaceFile((dir / "missing" / "f.bin").string(), a).ok());
    EXPECT_FALSE(readWholeFile((dir / "nothing").string(), got, 10).ok());
    // One entry means f.bin is alone: neither the replacements nor the failed calls left another
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelpo
