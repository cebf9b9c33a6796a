// The help and the language switch in whole runs: a right click on a menu row, the help pages,
// and the interface made English and Italian again.
#include <deque>
#include <fstream>
#include <iterator>

#include "control/dialogs.h"
#include "e2e/program_run.h"
#include "screen/font.h"
#include "screen/help.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

std::vector<uint8_t> screenOf(const HeadlessVideo& v) {
    std::vector<uint8_t> p(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) p[size_t(y) * SCREEN_WIDTH + size_t(x)] = v.at(x, y);
    return p;
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether two screens agree inside the rectangle, leaving out the band where the activity
// indicator's balls move on every poll of the main loop.
bool sameIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x1, int y1, int x2,
            int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            if (x >= 480 && y >= 270 && y <= 283) continue;
            const size_t i = size_t(y) * SCREEN_WIDTH + size_t(x);
            if (a[i] != b[i]) return false;
        }
    return true;
}

// Stands between the input loop and the program's help: records the code, and lets the popup
// see the right button held for a few reads so that what it shows can be looked at.
class WatchedHelp final : public HelpHandler, public Mouse {
  public:
    WatchedHelp(HelpHandler& real, DevicePlatform& machine, HeadlessVideo& video)
        : real_(real), machine_(machine), video_(video) {}
    void showHelp(Screen& s, Command command) override {
        codes.push_back(code(command));
        Mouse* mouse = machine_.devices.mouse;
        machine_.devices.mouse = this;
        held_ = {{540, 34, 2}, {540, 34, 2}, {540, 34, 0}};
        real_.showHelp(s, command);
        machine_.devices.mouse = mouse;
    }
    bool present() override { return true; }
    MouseState state() override {
        if (held_.size() == 1 && shown.empty()) shown = screenOf(video_);  // the popup is up
        const MouseState m = held_.front();
        if (held_.size() > 1) held_.pop_front();
        return m;
    }
    void setPointerVisible(bool) override {}
    std::vector<int16_t> codes;
    std::vector<uint8_t> shown;

  private:
    HelpHandler& real_;
    DevicePlatform& machine_;
    HeadlessVideo& video_;
    std::deque<MouseState> held_;
};

}  // namespace

// Each step's script ends the way the program's input ends (as a quit); the run goes on from
// the board screen.
class HelpRun : public ProgramRun {
  public:
    void more(const std::string& script) {
        session->control.screenMode = ScreenMode::Board;
        step(script);
    }
};

TEST_F(HelpRun, RightClickHelpPagesAndTheLanguageSwitch) {
    for (const char* f : {"K5PCX.Dat", "K5HELP.Dat", "K5Frasi.dat"}) copyDataFile(f);
    writeGameConfiguration(GameState{});  // no help at the start
    ASSERT_TRUE(startUp());
    more("wait 2\n");
    const auto board = screenOf(backend->video);

    // A right click on "Nuova Partita" (menu row 2) shows the entry of 2110 and returns.
    WatchedHelp watched(*session->screen.help, backend->platform(), backend->video);
    session->screen.help = &watched;
    more("rclick 540 34\nwait 2\n");
    ASSERT_EQ(watched.codes, std::vector<int16_t>{2110});
    ASSERT_FALSE(watched.shown.empty());
    // The window sits left of the pointer, from (204, 34), with the title key cap and text.
    int changed = 0, ink = 0;
    for (int y = 34; y <= 184; ++y)
        for (int x = 204; x <= 534; ++x) {
            const size_t i = size_t(y) * SCREEN_WIDTH + size_t(x);
            changed += watched.shown[i] != board[i];
            ink += y > 84 && y < 134 && watched.shown[i] == 0;
        }
    EXPECT_GT(changed, 40000);
    EXPECT_GT(ink, 300) << "the body of the entry";
    const HelpEntry entry = readHelpEntry("K5HELP.Dat", 2110, 1, 8);
    ASSERT_TRUE(entry.found);
    EXPECT_EQ(entry.body[0].rfind("Inizia una nuova partita", 0), 0u);
    // The menu row keeps the look of the pointer resting on it; the rest is as it was.
    const auto after = screenOf(backend->video);
    EXPECT_TRUE(sameIn(after, board, 0, 0, 639, 27) && sameIn(after, board, 0, 42, 639, 479) &&
                sameIn(after, board, 0, 28, 476, 41))
        << "the popup leaves the screen as it was";

    // F1: page 1, PgDn: page 2, Esc: the screen under the pages comes back byte for byte.
    const auto before = screenOf(backend->video);
    more("shot before.png\nkey F1\nshot page1.png\nkey PgDn\nshot page2.png\nkey Esc\nwait 2\n");
    ASSERT_TRUE(backend->failedShots.empty());
    EXPECT_TRUE(bytesOf(dir / "page1.png") != bytesOf(dir / "before.png")) << "page 1 shown";
    EXPECT_TRUE(bytesOf(dir / "page1.png") != bytesOf(dir / "page2.png")) << "page 2 shown";
    EXPECT_TRUE(sameIn(screenOf(backend->video), before, 16, 24, 623, 455));
    EXPECT_TRUE(sameIn(screenOf(backend->video), before, 0, 0, 639, 479));
    // Alt+F12: the menu in English; again: Italian, as it was.
    auto menu = [this] {
        std::vector<uint8_t> m;
        const auto all = screenOf(backend->video);
        for (int y = 14; y <= 181; ++y)
            for (int x = 477; x <= 639; ++x) m.push_back(all[size_t(y) * SCREEN_WIDTH + size_t(x)]);
        return m;
    };
    // A click on the first page tab shows page 1 once the held Alt has gone.
    more("click 490 6\nwait 2\n");
    const auto italian = menu();
    more("key Alt+F12\nclick 490 6\nwait 2\n");
    EXPECT_EQ(session->control.interfaceLanguage, 2);
    EXPECT_STREQ(poolText(Text::MenuNewGame) + poolKeySign(Text::MenuNewGame).size(),
                 "New Game\x89\x89\x89\x89\x89");
    EXPECT_FALSE(menu() == italian);
    // The value dialog's prompt follows the language too.
    {
        ScreenValueDialog dialog(*session, BookValue::CutValue);
        ASSERT_TRUE(dialog.open());
        dialog.show(35);
        HeadlessVideo expected;
        DevicePlatform machine{Devices{&expected}};
        Screen plain{machine};
        drawText(plain, "Book cut value ?   +35", 120, 290, 0, 0, int16_t(220 * 16 + 7));
        int differing = 0;
        for (int y = 283; y <= 290; ++y)
            for (int x = 120; x < 340; ++x) differing += expected.at(x, y) != pixel(x, y);
        EXPECT_EQ(differing, 0);
        dialog.close();
    }
    more("key Alt+F12\nclick 490 6\nwait 2\n");
    EXPECT_EQ(session->control.interfaceLanguage, 1);
    EXPECT_STREQ(poolText(Text::MenuNewGame) + poolKeySign(Text::MenuNewGame).size(),
                 "Nuova Partita");
    EXPECT_TRUE(menu() == italian);
    session->screen.help = nullptr;
}

}  // namespace kelpo
