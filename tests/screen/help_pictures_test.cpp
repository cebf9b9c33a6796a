// The help as the user sees it, drawn from the built data files: the popup of a menu row, the
// two help pages of each language, the menu in English. The pictures land in the test's build
// folder and, with KELPO_DOCS_DIR set, in docs/screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "fakes.h"
#include "platform/screenshot.h"
#include "screen/help.h"
#include "screen/hot_zones.h"
#include "screen/input_devices.h"
#include "screen/pcx.h"
#include "screen/phrases.h"
#include "screen/text_pool.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;
using test::FakeMachine;

const std::string DATA = KELPO_DATA_DIR;
const std::string ARCHIVE = DATA + "/K5PCX.Dat";

void save(const std::vector<uint8_t>& pixels, const std::string& name, int x1, int y1, int x2,
          int y2) {
    std::vector<uint8_t> crop;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) crop.push_back(pixels[size_t(y) * 640 + size_t(x)]);
    std::vector<std::string> dirs = {KELPO_PICTURE_DIR};
    if (const char* d = std::getenv("KELPO_DOCS_DIR")) dirs.push_back(std::string(d) + "/screens");
    for (const auto& dir : dirs)
        EXPECT_TRUE(writeIndexedPng(dir + "/" + name, crop.data(), x2 - x1 + 1, y2 - y1 + 1,
                                    standardPalette, 2));
}

// The play screen with the menu page drawn by the input loop.
void playScreen(FakeMachine& m, int page) {
    ASSERT_EQ(showPicture(m.screen, "K5Mask01", 0, 0, true, ARCHIVE), PcxStatus::Drawn);
    auto zones = mainZones;
    invalidateZones(zones.data());
    m.mouse.states = {{0, 479, 0}};
    pollInput(m.screen, zones.data(), ScreenMode::Board, int16_t(page), 0);
}

// Every screen the devices show while the help runs, one per change; with keys, one more key
// is let through every few polls (the screen as it stands kept first), so each page is drawn
// whole, buttons included, before the next key comes.
std::vector<std::vector<uint8_t>> frames, beforeKeys;
std::vector<int16_t> pendingKeys;
int polls = 0;

void keepFrames(FakeMachine& m, std::vector<int16_t> keysToGive = {}) {
    frames.clear();
    beforeKeys.clear();
    pendingKeys = std::move(keysToGive);
    polls = 0;
    m.platform.pump = [&machine = m] {
        machine.ticks.advance(1);
        auto now = machine.snapshot();
        if (frames.empty() || frames.back() != now) frames.push_back(now);
        if (!pendingKeys.empty() && ++polls % 4 == 0 && machine.keyboard.keys.empty()) {
            beforeKeys.push_back(now);
            machine.keyboard.keys.push_back(pendingKeys.front());
            pendingKeys.erase(pendingKeys.begin());
        }
    };
}

TEST(HelpPictures, ThePopupOfARightClickOnNuovaPartita) {
    FakeMachine m;
    mouseReset(m.screen);
    playScreen(m, 1);
    const auto before = m.snapshot();
    keepFrames(m);
    m.mouse.states = {{540, 34, 2}, {540, 34, 2}, {540, 34, 0}};
    showHelp(m.screen, Command::NewGame, 1, DATA + "/K5HELP.Dat", ARCHIVE);
    ASSERT_FALSE(frames.empty());
    EXPECT_NE(frames.front(), before);
    EXPECT_EQ(m.snapshot(), before);
    // Placed left of the pointer: x 540 - 336, y 34.
    save(frames.front(), "help-popup.png", 180, 20, 639, 200);
}

TEST(HelpPictures, PagesInBothLanguagesAndTheScreenComesBack) {
    const fs::path swap = fs::temp_directory_path() / "kelpo_help_pages.swp";
    for (const int16_t language : std::initializer_list<int16_t>{1, 2}) {
        FakeMachine m;
        mouseReset(m.screen);
        playScreen(m, 1);
        const auto before = m.snapshot();
        // PgDn, PgUp back to page 1, PgDn again, Esc.
        keepFrames(m, {keys::PGDN, keys::PGUP, keys::PGDN, keys::ESC});
        showHelpPages(m.screen, language, ARCHIVE, swap.string());
        EXPECT_EQ(m.snapshot(), before) << "the screen under the pages is restored";
        ASSERT_EQ(beforeKeys.size(), 4u);
        const auto &page1 = beforeKeys[0], &page2 = beforeKeys[1];
        EXPECT_NE(page1, page2);
        EXPECT_EQ(beforeKeys[2], page1) << "PgUp shows page 1 again";
        EXPECT_EQ(beforeKeys[3], page2);
        // The pages cover their rectangle only.
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 5) {
                if (x >= 16 && x <= 623 && y >= 24 && y <= 455) continue;
                ASSERT_EQ(page1[size_t(y) * 640 + size_t(x)], before[size_t(y) * 640 + size_t(x)]);
            }
        }
        const std::string tag = language == 1 ? "it" : "en";
        save(page1, "help-page-" + tag + ".png", 0, 0, 639, 479);
        save(page2, "help-page-" + tag + "-2.png", 0, 0, 639, 479);
    }
    fs::remove(swap);
}

TEST(HelpPictures, WithoutASwapFileThePagesAreKeptInMemory) {
    FakeMachine m;
    mouseReset(m.screen);
    playScreen(m, 1);
    const auto before = m.snapshot();
    keepFrames(m, {keys::ESC});
    showHelpPages(m.screen, 1, ARCHIVE, "/no/such/folder/K5$$$$$$.SWP");
    ASSERT_EQ(beforeKeys.size(), 1u);
    EXPECT_NE(beforeKeys[0], before);
    EXPECT_EQ(m.snapshot(), before);
}

TEST(HelpPictures, TheMenuInEnglish) {
    int16_t language = 1;
    switchLanguage(language, DATA + "/K5Frasi.dat");
    FakeMachine m;
    mouseReset(m.screen);
    playScreen(m, 1);
    // The four pages side by side under the first, as the input loop draws them.
    std::vector<uint8_t> sheet(640 * 480, 8);
    const auto board = m.snapshot();
    for (int page = 1; page <= 4; ++page) {
        playScreen(m, page);
        const auto shot = m.snapshot();
        const int dx = (page - 1) % 2 * 170, dy = (page - 1) / 2 * 190;
        for (int y = 0; y < 182; ++y)
            for (int x = 477; x < 640; ++x)
                sheet[size_t(y + dy + 40) * 640 + size_t(x - 477 + dx + 140)] =
                    shot[size_t(y) * 640 + size_t(x)];
    }
    switchLanguage(language, DATA + "/K5Frasi.dat");
    EXPECT_EQ(language, 1);
    save(sheet, "menu-en.png", 130, 30, 480, 420);
}

}  // namespace
}  // namespace kelpo
