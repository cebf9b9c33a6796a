#include "control/startup.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "archive/game_database.h"
#include "base/command_codes.h"
#include "base/file_read.h"
#include "board/pattern_eval.h"
#include "board/tables.h"
#include "book/book_file.h"
#include "book/opening_names.h"
#include "control/configuration.h"
#include "control/database_commands.h"
#include "control/link_moves.h"
#include "control/main_loop.h"
#include "control/menu_buttons.h"
#include "control/session.h"
#include "devices/speaker_sounds.h"
#include "screen/help.h"
#include "screen/input_devices.h"
#include "screen/pcx.h"
#include "screen/phrases.h"
#include "screen/windows.h"

namespace kelpo {

namespace {
int outOfMemory(Session& s) {
    // The text screen: graphics were never set, or are left again first.
    setTextMode(s.screen);
    std::fputs(OUT_OF_MEMORY_TEXT, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    playTune(s.platform.speaker(), 4);
    playTune(s.platform.speaker(), 5);
    return 0;
}

bool bookOpens() {
    std::FILE* f = openRegularFile(BOOK_FILE_NAME, true);
    if (!f) return false;
    std::fclose(f);
    return true;
}
}  // namespace

std::vector<std::string> missingDataFiles() {
    std::vector<std::string> missing;
    for (const char* name : {EDGE_FILE_NAME, PICTURE_ARCHIVE, DATABASE_FILE_NAME, PHRASES_FILE_NAME,
                             HELP_FILE_NAME, OPENINGS_FILE_NAME}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(name, ec)) missing.emplace_back(name);
    }
    return missing;
}

int startUp(Session& s) {
    GameControl& c = s.control;
    Screen& sc = s.screen;

    // The large tables first; without their memory the program cannot run.
    if (!loadEdgeValues(".") || !buildRowMoves() || !buildNeighbourCounts()) {
        releaseEdgeValues();
        releaseRowMoves();
        releaseNeighbourCounts();
        return outOfMemory(s);
    }
    buildGapCounts();
    // The deep solver's ordering weights; without them it orders as before.
    loadPatternWeights(".");

    // The screen, the mouse, the position stack.
    setGraphicsMode(sc);
    mouseReset(sc);
    showMouse(sc);
    s.game.reset(new (std::nothrow) GameState());
    if (!s.game) {
        hideMouse(sc);
        return outOfMemory(s);
    }

    // The pictures of the play screen; without the archive the standard colours serve.
    if (kelpo::showPicture(sc, "K5Mask01", 0, 0, true) != PcxStatus::Drawn)
        loadPalette(sc, standardPalette);
    s.showPicture("K5Mask02", 472, 186);
    s.showPicture("K5Mask03", 0, 392);
    s.showPicture("K5Mask06", 488, 424);
    s.menuPage = 1;
    s.menuHeld = 0;
    s.pendingCoordinate = s.keepAnalysis = s.holdProgram = s.dbRequest = 0;

    // The defaults and a new game.
    c = GameControl{};
    static_cast<RunSwitches&>(s) = RunSwitches{};
    for (ParkingSlot& slot : s.game->parking) slot = ParkingSlot{};
    showGameModeButtons(s);
    startNewGame(s);

    // Clocks, book, database.
    s.clocks.setClockLimit(1, DEFAULT_TIME_LIMIT);
    s.clocks.setClockLimit(2, DEFAULT_TIME_LIMIT);
    s.clocks.resetClocks();
    // A book that cannot be made is reported; whatever stands under its name stays as it is.
    if (!bookOpens() && !createBookFile(BOOK_FILE_NAME) && !std::filesystem::exists(BOOK_FILE_NAME))
        s.writeFailed();
    openDatabase(s);

    // The configuration over the defaults; without it the help opens first.
    ClockTimes times = clockTimesOf(s.clocks);
    if (readConfiguration(CONFIG_FILE_NAME, c, *s.game, times))
        setClockTimes(s.clocks, times);
    else
        s.firstRun = 1;

    // The settings shown.
    setZoneLatched(s.zones, Command::ShowReplies, c.showReplies);
    if (c.interfaceLanguage != 1) applyPhrases(c.interfaceLanguage);
    showSoundPicture(s);
    char name[16];
    std::snprintf(name, sizeof name, "K5Mask%2d", c.outputType);
    s.showPicture(name, 480, 439);
    showLevelButtons(s);
    setZoneLatched(s.zones, Command::RandomPlay, c.randomPlay);
    showClockButton(s);
    for (int k = 0; k < PARKING_SLOTS; ++k) showParkingSlot(s, k);
    return 1;
}

void shutDown(Session& s) {
    hideMouse(s.screen);
    closeDatabase(s);
    sendLinkFarewell(s);
    s.tune(4);
    setTextMode(s.screen);
    s.tune(5);
    deleteSwapFile();
}

int runProgram(Platform& platform) {
    auto session = std::make_unique<Session>(platform);
    if (!startUp(*session)) return 1;
    runMainLoop(*session);
    shutDown(*session);
    return 0;
}

}  // namespace kelpo
