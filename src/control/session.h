// The program's session: the game in play and the state of the main loop, the clocks and the
// database, over the screen and the machine it is handed.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/game_database.h"
#include "book/book_lookup.h"
#include "book/opening_names.h"
#include "control/database_screen_view.h"
#include "control/game_analysis_table.h"
#include "control/game_control.h"
#include "devices/game_clocks.h"
#include "platform/platform.h"
#include "screen/activity_indicator.h"
#include "screen/analysis_screen_view.h"
#include "screen/board_display.h"
#include "screen/book_screen_view.h"
#include "screen/clock_screen_view.h"
#include "screen/help.h"
#include "screen/hot_zones.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "search/analysis_view.h"

namespace kelpo {

// The keyboard as a timed search polls it for Esc: the window's close button, clicked while
// the program thinks, stops the search as Esc does, and the exit question follows at the next
// wait for input.
class SearchKeyboard final : public Keyboard {
  public:
    SearchKeyboard(Platform& machine, bool& closeAsked)
        : machine_(machine), closeAsked_(closeAsked) {}
    bool keyPending() override { return closing() || (keys() && keys()->keyPending()); }
    int readKey() override {
        if (closing()) return KEY_ESC;
        return keys() ? keys()->readKey() : 0;
    }
    int heldModifier() override { return keys() ? keys()->heldModifier() : 0; }

  private:
    Keyboard* keys() const { return machine_.keyboard(); }
    bool closing() {
        if (!closeAsked_ && machine_.takeCloseRequest()) {
            closeAsked_ = true;
            return true;
        }
        return false;
    }
    Platform& machine_;
    bool& closeAsked_;
};

struct Session {
    explicit Session(Platform& machine);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Platform& platform;
    Screen screen;
    GameControl control;
    std::unique_ptr<GameState> game;  // allocated at start-up; the program cannot run without it
    ClockScreenView clockView;
    bool closeAsked = false;  // the close button was clicked during a search
    SearchKeyboard searchKeyboard{platform, closeAsked};
    GameClocks clocks;
    GameDatabase database;
    GameAnalysisTable gameAnalysis;  // the last whole-game analysis, until a new game
    HotZone* zones;                  // the main table of every screen

    // The loop's passing state. The side to move as read at the start of the pass, for the
    // commands of the pass; where the last input came from; the menu page and whether it is
    // shown while a modifier is held; a typed row (1) or column (2) waiting for the other.
    int16_t side = BLACK;
    InputSource eventSource = InputSource::None;
    int16_t menuPage = 1;
    int16_t menuHeld = 0;
    int16_t pendingCoordinate = 0;
    // Set by a command for the next pass only: the program does not move (after going back in
    // the game), the analysis stays on the board.
    int16_t holdProgram = 0;
    int16_t keepAnalysis = 0;
    int16_t firstRun = 0;   // no configuration was found: the help opens first
    int16_t dbRequest = 0;  // the database browser's request for the end of the pass
    PlayDisplays displays{};
    StripDisplays strip{};  // the database's and the game analysis's small boards
    LegalMarks legalMarks{};
    ActivityIndicator indicator;
    // The main board's orientation (1 Sud, 2 Est, 3 Nord, 4 Ovest).
    int orientation() const { return displays[0].orientation; }

    AnalysisScreenView mainAnalysis{
        screen, displays, control.cursor, indicator, control.showReplies, true};
    BookScreenView mainBook{screen, displays[0]};
    DatabaseView noDatabaseView;
    DatabaseScreenView databaseScreen{screen};
    OpeningTree openingTree{};  // the opening-name check's memory
    HelpPopup helpPopup{control.interfaceLanguage};

    Position& current() { return game->stack[game->currentIndex]; }
    AnalysisView* analysisView() { return &mainAnalysis; }
    BookView* bookView() { return &mainBook; }
    // The browser draws only while its screen is shown.
    DatabaseView& databaseView() {
        return control.screenMode == ScreenMode::Database
                   ? static_cast<DatabaseView&>(databaseScreen)
                   : noDatabaseView;
    }
    // The activity indicator: its colours from the status line, and one step.
    void setActivityColours(int a, int b, int erase);
    void activityStep() { activityIndicator(screen, indicator, ActivityOp::Step); }
    // A picture of the archive; a missing one leaves the screen as it was.
    void showPicture(const char* name, int x, int y, bool setPalette = false);
    // Plays tune n when the sound is on.
    void tune(int n);
    // A file the user believes saved was not written (a full disk, a size limit, a folder that
    // takes no files): tune 6, and the status line says so until the next command.
    void writeFailed() {
        failedWrite = true;
        tune(6);
    }
    bool failedWrite = false;
    // The program plays colour c in the current game mode.
    bool programPlays(int colour) const { return (control.gameMode & (4 * colour)) != 0; }
    // The square under the board cursor, through the main board's orientation.
    Square cursorSquare() const;
    // Puts the cursor (its target) on the view cell of a board square.
    void cursorToSquare(Square s);
    // The clocks' digits drawn again, after a picture was drawn over them.
    void redrawClocks();
    // Draws the cursor where its target is.
    void redrawCursor() { moveCursor(screen, displays, control.cursor); }
};

// The new game: the standard start, the boards, the cursor, the legal marks and the move list;
// currentIndex 0, the game analysis forgotten, the orientation boards drawn anew.
void startNewGame(Session& s);
// The four orientation boards drawn empty (the next refresh puts their discs on): the play
// screen's picture has no grid for them, so after it is drawn again all four are, not only the
// highlighted one.
void drawOrientationBoards(Session& s);
// The sound picture and button as soundEnabled says.
void showSoundPicture(Session& s);
// The thumbnail and button of parking slot k.
void showParkingSlot(Session& s, int k);

// The four clock times as the files keep them, and back into the clocks: limits first (which
// also set the time left), then the times left alone.
ClockTimes clockTimesOf(const GameClocks& clocks);
void setClockTimes(GameClocks& clocks, const ClockTimes& times);

}  // namespace kelpo
