#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "fakes.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

using test::FakeMachine;
using enum ScreenMode;

struct RecordingHelp final : HelpHandler {
    void showHelp(Screen&, Command command) override { shown.push_back(code(command)); }
    std::vector<int16_t> shown;
};

struct FakeSerial final : SerialPort {
    bool open(int) override { return true; }
    void close() override {}
    int readByte() override {
        ++reads;
        if (bytes.empty()) return -1;
        const int b = bytes.front();
        bytes.pop_front();
        return b;
    }
    bool writeByte(uint8_t) override { return true; }
    std::deque<int> bytes;
    int reads = 0;
};

// A fresh copy of the main table and a machine with a mouse at rest far from every button.
struct Desk : FakeMachine {
    std::array<HotZone, MAIN_ZONE_ROWS + 1> zones = mainZones;
    RecordingHelp help;
    Desk() {
        screen.help = &help;
        mouse.states = {{300, 470, 0}};
        mouseReset(screen);
        showMouse(screen);
    }
    int16_t poll(ScreenMode mode, int16_t page, PolledInput& in, int16_t serial = 0) {
        in = pollInput(screen, zones.data(), mode, page, serial);
        return code(in.command);
    }
    void press(int x, int y, int buttons, int releaseX, int releaseY) {
        mouse.states = {{x, y, buttons}, {x, y, buttons}, {releaseX, releaseY, 0}};
    }
};

TEST(ReadKey, KeysModifiersAndWaiting) {
    FakeMachine m;
    EXPECT_EQ(readKey(m.screen, 0), 0);
    m.keyboard.modifier = 2;
    EXPECT_EQ(readKey(m.screen, 0), 2);
    m.keyboard.keys = {keys::f(1)};
    EXPECT_EQ(readKey(m.screen, 0), 315);
    EXPECT_EQ(readKey(m.screen, 0), 2);  // the key was consumed

    // Waiting n changes of the tick count: each poll of the fake lets one tick pass.
    m.keyboard.modifier = 0;
    const int32_t before = m.ticks.now();
    EXPECT_EQ(readKey(m.screen, 5), 0);
    EXPECT_EQ(m.ticks.now() - before, 5);
}

TEST(ReadKey, FunctionKeyCodes) {
    EXPECT_EQ(keys::f(10), 324);
    EXPECT_EQ(keys::f(11), 389);
    EXPECT_EQ(keys::shiftF(10), 349);
    EXPECT_EQ(keys::shiftF(12), 392);
    EXPECT_EQ(keys::ctrlF(1), 350);
    EXPECT_EQ(keys::ctrlF(11), 393);
    EXPECT_EQ(keys::altF(10), 369);
    EXPECT_EQ(keys::altF(12), 396);
}

TEST(Mouse, HidingNestsAndNothingHappensWithoutADriver) {
    FakeMachine m;
    mouseReset(m.screen);
    EXPECT_FALSE(m.mouse.visible_);
    showMouse(m.screen);
    EXPECT_TRUE(m.mouse.visible_);
    hideMouse(m.screen);
    hideMouse(m.screen);
    showMouse(m.screen);
    EXPECT_FALSE(m.mouse.visible_);
    showMouse(m.screen);
    EXPECT_TRUE(m.mouse.visible_);
    showMouse(m.screen);  // a show too many does not make the next hide a no-op
    hideMouse(m.screen);
    EXPECT_FALSE(m.mouse.visible_);

    FakeMachine none;
    none.mouse.isPresent = false;
    none.mouse.states = {{10, 10, 1}};
    mouseReset(none.screen);
    showMouse(none.screen);
    EXPECT_EQ(none.mouse.visibilityCalls, 0);
    int16_t b, x, y;
    mouseState(none.screen, b, x, y);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST(PollInput, ClickReleasedOnTheButtonCountsAndDraggedOffIsCancelled) {
    Desk d;
    PolledInput source;
    d.press(20, 6, 1, 21, 7);  // the Exit button
    EXPECT_EQ(d.poll(Board, 1, source), 2001);
    EXPECT_EQ(source.source, InputSource::Click);

    d.press(20, 6, 1, 200, 200);
    EXPECT_EQ(d.poll(Board, 1, source), 0);
    EXPECT_EQ(source.source, InputSource::None);
}

TEST(PollInput, RightClickHandsTheCommandToTheHelp) {
    Desk d;
    PolledInput source;
    d.press(500, 30, 2, 500, 30);  // F2 "Nuova Partita"
    EXPECT_EQ(d.poll(Board, 1, source), 0);
    EXPECT_EQ(d.help.shown, std::vector<int16_t>{2110});

    // Without a help the click is swallowed until the buttons come up.
    d.screen.help = nullptr;
    d.press(500, 30, 2, 500, 30);
    EXPECT_EQ(d.poll(Board, 1, source), 0);
    int16_t b, x, y;
    mouseState(d.screen, b, x, y);
    EXPECT_EQ(b, 0);
}

TEST(PollInput, TheLaterRowWinsASharedKey) {
    struct Case {
        ScreenMode mode;
        int16_t page, key, command;
    };
    const Case cases[] = {
        {Board, 1, keys::altF(3), 2430},  // the analysis button over the serial one
        {Record, 1, keys::altF(3), 2231},
        {Record, 4, keys::altF(3), 0},  // the blank page-4 row comes last
        {Board, 2, keys::shiftF(7), 2231},
        {Board, 1, keys::ESC, 2001},
        {Record, 1, keys::ESC, 2311},  // the key-only Esc row is on every page
        {ScreenMode::SetUp, 3, keys::ESC, 2321},
        {Board, 1, 'c', 1067},
        {Board, 1, 'C', 1067},
        {Record, 1, '7', 4155},
        {ScreenMode::SetUp, 1, '0', 4110},
        {Database, 4, keys::altF(4), 2445},
        {Analysis, 4, keys::altF(4), 2446},
        {Board, 3, keys::ctrlF(12), 2384},
    };
    for (const Case& c : cases) {
        Desk d;
        PolledInput source;
        d.keyboard.keys = {c.key};
        EXPECT_EQ(d.poll(c.mode, c.page, source), c.command)
            << "mode " << modeBit(c.mode) << " page " << c.page << " key " << c.key;
        EXPECT_EQ(source.key, c.key);
    }
}

TEST(PollInput, ABlankRowShowsPressedAndGivesNothing) {
    Desk d;
    PolledInput source;
    d.poll(Database, 1, source);
    EXPECT_EQ(d.at(477, 28), 15);  // raised: light top-left edge
    d.keyboard.keys = {keys::f(2)};
    EXPECT_EQ(d.poll(Database, 1, source), 0);
    EXPECT_EQ(source.key, keys::f(2));
    EXPECT_EQ(d.at(477, 28), 8);  // sunken: dark top-left edge
}

TEST(PollInput, KeyOnlyAndPlainRowsNeverDraw) {
    Desk d;
    d.clear(6);
    PolledInput source;
    d.poll(Board, 1, source);
    // The board squares are plain areas.
    EXPECT_EQ(d.count(96, 22, 447, 373, 6), 352 * 352);
    const auto before = d.snapshot();
    d.keyboard.keys = {keys::ENTER};
    EXPECT_EQ(d.poll(Board, 1, source), 4101);
    EXPECT_EQ(d.snapshot(), before);
    d.press(120, 40, 1, 120, 40);
    EXPECT_EQ(d.poll(Board, 1, source), 4000);
    EXPECT_EQ(d.snapshot(), before);
}

TEST(PollInput, HoverRedrawsOnlyWhenTheLookChanges) {
    Desk d;
    PolledInput source;
    d.poll(Board, 1, source);
    d.mouse.states = {{500, 30, 0}};
    d.poll(Board, 1, source);
    const int calls = d.mouse.visibilityCalls;
    const auto hovered = d.snapshot();
    d.poll(Board, 1, source);
    EXPECT_EQ(d.mouse.visibilityCalls, calls);  // nothing redrawn, so the pointer never hid
    EXPECT_EQ(d.snapshot(), hovered);
    d.mouse.states = {{300, 470, 0}};
    d.poll(Board, 1, source);
    EXPECT_NE(d.snapshot(), hovered);

    // After a repaint of the screen the table is invalidated and every live button comes back.
    d.clear(6);
    invalidateZones(d.zones.data());
    for (const HotZone& z : d.zones) EXPECT_EQ(z.drawnState, 0);
    d.poll(Board, 1, source);
    EXPECT_EQ(d.at(477, 30), 15);
    EXPECT_EQ(d.at(3, 3), 4);
}

TEST(PollInput, LatchedButtonsRedrawSunken) {
    Desk d;
    PolledInput source;
    d.poll(Board, 2, source);
    setZoneLatched(d.zones.data(), Command::Sound, 1);
    for (const HotZone& z : d.zones)
        if (z.command == Command::Sound) {
            EXPECT_EQ(z.style, z.x1 == 559 ? 5 : 1);
        }
    d.poll(Board, 2, source);
    EXPECT_EQ(d.at(559, 430), 9);  // sunken without face: dark edge 9 on the left
    EXPECT_EQ(d.at(477, 14 * 12 + 5), 8);

    // Plain areas and key-only rows of a latched command stay undrawn.
    setZoneLatched(d.zones.data(), Command::BlackTimeLimit, 1);
    for (const HotZone& z : d.zones)
        if (z.command == Command::BlackTimeLimit) {
            EXPECT_EQ(z.style, z.x1 == 71 ? 0 : 1);
        }
    setZoneLatched(d.zones.data(), Command::Sound, 0);
    for (const HotZone& z : d.zones)
        if (z.command == Command::Sound) {
            EXPECT_EQ(z.style, z.x1 == 559 ? 7 : 3);
        }
}

TEST(PollInput, HeldModifiersSwitchThePageOnEveryPass) {
    Desk d;
    PolledInput source;
    for (auto [held, command] : {std::pair{2, 1002}, {3, 1003}, {4, 1004}}) {
        d.keyboard.modifier = held;
        EXPECT_EQ(d.poll(Board, 1, source), command);
        EXPECT_EQ(d.poll(Database, 2, source), command);
        EXPECT_EQ(source.key, held);
    }
}

TEST(PollInput, SerialBytesActAsKeysWhenNoKeyCame) {
    Desk d;
    FakeSerial com2;
    d.platform.devices.com2 = &com2;
    PolledInput source;
    com2.bytes = {'e'};
    EXPECT_EQ(d.poll(Board, 1, source, 2), 1069);
    EXPECT_EQ(source.source, InputSource::Link);
    EXPECT_EQ(d.poll(Board, 1, source, 2), 0);  // nothing arrived: still read from the link
    EXPECT_EQ(source.source, InputSource::Link);
    EXPECT_EQ(d.poll(Board, 1, source, 0), 0);
    EXPECT_EQ(source.source, InputSource::None);

    // A key or a held modifier comes first and the link is not read.
    com2.bytes = {13};
    d.keyboard.modifier = 3;
    const int reads = com2.reads;
    EXPECT_EQ(d.poll(Board, 1, source, 2), 1003);
    EXPECT_EQ(com2.reads, reads);
    d.keyboard.modifier = 0;
    EXPECT_EQ(d.poll(Board, 1, source, 2), 4101);
    EXPECT_EQ(source.source, InputSource::Link);
}

TEST(PollInput, WithoutAMouseOnlyKeysWork) {
    Desk d;
    d.mouse.isPresent = false;
    d.mouse.states = {{-1, -1, 1}};
    mouseReset(d.screen);
    PolledInput source;
    EXPECT_EQ(d.poll(Board, 1, source), 0);
    EXPECT_EQ(source.source, InputSource::None);
}

TEST(DrawButton, Looks) {
    // state: top-left edge, bottom-right edge, face, where the label's first ink lies.
    struct Case {
        int state, topLeft, bottomRight, face, labelColour, labelShift;
    };
    const Case cases[] = {
        {1, 8, 15, 7, 0, 1}, {2, 8, 15, 7, 15, 1}, {3, 15, 8, 7, 0, 0}, {4, 15, 8, 7, 15, 0},
        {5, 9, 15, 6, 0, 1}, {6, 9, 15, 6, 15, 1}, {7, 15, 9, 6, 0, 1}, {8, 15, 9, 6, 15, 1},
    };
    for (const Case& c : cases) {
        FakeMachine m;
        m.clear(6);
        drawButton(m.screen, int16_t(c.state), 100, 100, 139, 113, int16_t(15 << 8 | 7), "H", 0);
        EXPECT_EQ(m.at(100, 105), c.topLeft) << c.state;
        EXPECT_EQ(m.at(120, 100), c.topLeft) << c.state;
        EXPECT_EQ(m.at(139, 105), c.bottomRight) << c.state;
        EXPECT_EQ(m.at(120, 113), c.bottomRight) << c.state;
        EXPECT_EQ(m.at(130, 104), c.face) << c.state;
        // "H" starts at x1 + o + 5; the line's bottom row is y2 + o - 3, capitals stand on
        // the row above it.
        const int x = 105 + c.labelShift, base = 110 + c.labelShift;
        EXPECT_EQ(m.at(x, base - 1), c.labelColour) << c.state;
        EXPECT_EQ(m.at(x, base - 7), c.labelColour) << c.state;
        EXPECT_NE(m.at(x, base), c.labelColour) << c.state;
        EXPECT_NE(m.at(x - 1, base - 1), c.labelColour) << c.state;
    }
}

TEST(DrawButton, LabelAlignment) {
    struct Case {
        int align, first;
    };
    // Raised and filled (state 3): o = 0. Centre (100 + 139) / 2 = 119, "H" 7 wide from 116;
    // right-aligned the cell ends on x2 - 6.
    for (const Case& c : {Case{0, 105}, Case{1, 116}, Case{2, 127}, Case{3, -1}}) {
        FakeMachine m;
        drawButton(m.screen, 3, 100, 100, 139, 113, int16_t(15 << 8 | 7), "H", int16_t(c.align));
        int first = -1;
        for (int x = 101; x < 139 && first < 0; ++x)
            if (m.at(x, 108) == 0) first = x;
        EXPECT_EQ(first, c.first) << c.align;
    }
}

}  // namespace
}  // namespace kelpo
