// The screen routines on the headless backend, driven by a script as a whole-program run
// would be: buttons in their states, a right click handed to the help, held modifiers, texts
// with fields, nested windows.
#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

// The help as the program shows it: it returns once the buttons are up.
struct WaitingHelp final : HelpHandler {
    void showHelp(Screen& s, Command command) override {
        shown.push_back(code(command));
        int16_t b = 1, x, y;
        while (b) {
            pumpEvents(s);
            mouseState(s, b, x, y);
        }
    }
    std::vector<int16_t> shown;
};

TEST(HeadlessRun, ButtonsHelpModifiersTextAndWindows) {
    const ScriptParse script = parseScript(
        "key F2\n"
        "click 20 6\n"
        "rclick 500 30\n"
        "hold Shift\n"
        "wait 3\n"
        "release\n"
        "key Alt+F3\n"
        "click 500 44\n");
    ASSERT_TRUE(script.ok()) << script.error;
    auto backend = makeHeadlessPlatform(script.events);
    Screen s{backend->platform()};
    WaitingHelp help;
    s.help = &help;
    setGraphicsMode(s);
    loadPalette(s, standardPalette);
    mouseReset(s);
    showMouse(s);
    fillRect(s, 0, 0, 639, 479, 6);
    const HeadlessVideo& v = backend->video;

    auto zones = mainZones;
    PolledInput source;
    auto poll = [&] {
        source = pollInput(s, zones.data(), ScreenMode::Board, 1, 0);
        return code(source.command);
    };
    EXPECT_EQ(poll(), 2110);
    EXPECT_EQ(source.key, keys::f(2));
    EXPECT_EQ(v.at(477, 30), 8);   // F2 pressed: sunken, dark top-left edge
    EXPECT_EQ(v.at(477, 44), 15);  // F3 raised
    EXPECT_EQ(v.at(3, 3), 4);      // the Exit face

    EXPECT_EQ(poll(), 2001);
    EXPECT_EQ(source.source, InputSource::Click);
    EXPECT_EQ(v.at(477, 30), 15);  // F2 back to raised
    EXPECT_EQ(v.at(0, 5), 8);      // Exit pressed

    EXPECT_EQ(poll(), 0);
    EXPECT_EQ(help.shown, std::vector<int16_t>{2110});

    // Shift is held while the script waits: every pass gives 1002 until it is let go.
    EXPECT_EQ(poll(), 1002);
    EXPECT_EQ(source.key, 2);
    int16_t command = 1002;
    for (int pass = 0; pass < 10 && (command == 1002 || command == 1004 || command == 0); ++pass)
        command = poll();
    EXPECT_EQ(command, 2430);
    EXPECT_EQ(poll(), 2120);
    EXPECT_EQ(source.source, InputSource::Click);
    EXPECT_EQ(backend->eventsLeft(), 0u);

    // Once the script has ended time still passes, so a limited wait ends.
    const int32_t t = backend->ticks.now();
    EXPECT_EQ(readKey(s, 3), 0);
    EXPECT_GE(backend->ticks.now() - t, 3);

    // Texts in fields of each alignment.
    drawText(s, "Tempo max Nero", 200, 100, 0, 0, int16_t(120 * 16 + 15));
    drawText(s, "12", 260, 112, 1, 0, int16_t(40 * 16 + 14));
    drawText(s, "fine", 319, 124, 2, 15, int16_t(60 * 16 + 1));
    int ink = 0, field = 0;
    for (int y = 93; y <= 100; ++y)
        for (int x = 200; x <= 319; ++x) (v.at(x, y) == 0 ? ink : field) += 1;
    EXPECT_EQ(ink + field, 120 * 8);
    EXPECT_GT(ink, 50);
    EXPECT_EQ(v.at(199, 100), 6);
    EXPECT_EQ(v.at(240, 112), 14);
    EXPECT_EQ(v.at(279, 112), 14);
    EXPECT_EQ(v.at(280, 112), 6);
    EXPECT_EQ(v.at(260, 124), 1);
    EXPECT_EQ(v.at(320, 124), 6);

    // Nested windows bring back exactly what was under them.
    std::vector<uint8_t> before;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) before.push_back(v.at(x, y));
    BlockHandle question = openWindow(s, 105, 273, 435, 300, 15, 7, 7, 5);
    BlockHandle popup = openWindow(s, 300, 150, 630, 300, 11, 3, 3, 5);
    ASSERT_TRUE(question && popup);
    EXPECT_EQ(v.at(200, 290), 7);
    EXPECT_EQ(v.at(400, 290), 3);
    EXPECT_EQ(v.at(635, 305), 0);
    closeWindow(s, std::move(popup));
    EXPECT_EQ(v.at(400, 290), 7);
    closeWindow(s, std::move(question));
    size_t differing = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            differing += before[size_t(y * SCREEN_WIDTH + x)] != v.at(x, y);
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(backend->pointerVisible());
}

}  // namespace
}  // namespace kelpo
