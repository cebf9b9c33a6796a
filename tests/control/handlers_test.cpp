// The handlers of the command table on a session over the headless backend, without the loop:
// each command's main case and what it refuses. The loop around them is run by tests/e2e.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/tables.h"
#include "control/command_table.h"
#include "control/handlers.h"
#include "control/session.h"
#include "platform/headless_platform.h"
#include "platform/headless_script.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

class HandlerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(buildAllTables("/nonexistent"), 1); }
    void SetUp() override { begin(""); }
    void TearDown() override { resetLatches(); }

    // A session at the standard start; the script answers the questions the commands ask.
    void begin(const std::string& script) {
        const ScriptParse parsed = parseScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        backend = makeHeadlessPlatform(parsed.events);
        s = std::make_unique<Session>(backend->platform());
        s->game = std::make_unique<GameState>();
        startNewGame(*s);
        startPass();
    }
    // What the start of a pass leaves for its command: the side to move and its legal moves.
    void startPass() {
        Position& p = s->current();
        s->side = int16_t(p.sideToMove);
        recountPosition(p);
        markLegalMoves(p, opponent(p.sideToMove));
        markLegalMoves(p, p.sideToMove);
    }
    void run(Command c) {
        startPass();
        ASSERT_EQ(dispatchCommand(*s, c), 1) << code(c);
    }
    void cursorOn(const char* square) { s->cursorToSquare(parseSquare(square)); }
    void playMoves(const std::string& transcript) {
        for (std::size_t i = 0; i + 1 < transcript.size(); i += 2) {
            cursorOn(transcript.substr(i, 2).c_str());
            run(Command::PlayMove);
        }
        startPass();
    }
    bool refusedWithTune() const { return !backend->speaker.log.empty(); }
    // The main table is shared by every session: latched rows go back as they were.
    static void resetLatches() {
        for (HotZone& z : mainZones)
            if (z.x1 != ZONE_END && z.style != 0) setZoneLatched(mainZones.data(), z.command, 0);
    }

    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<Session> s;
};

TEST_F(HandlerTest, TheMoveAtTheCursorIsPlayedOnlyWhenLegal) {
    cursorOn("a1");
    run(Command::PlayMove);
    EXPECT_EQ(s->game->currentIndex, 0);
    cursorOn("f5");
    run(Command::PlayMove);
    ASSERT_EQ(s->game->currentIndex, 1);
    EXPECT_EQ(s->game->moveList[0], parseSquare("f5"));
    EXPECT_EQ(squareContent(s->current(), parseSquare("e5")), BLACK);
}

TEST_F(HandlerTest, WithoutAMoveTheCursorsMovePasses) {
    // Black's b1 against a row of white discs: black has no move, white takes a1.
    Position& p = s->current();
    for (Square q = 0; q < 64; ++q) setSquareContent(p, q, EMPTY);
    setSquareContent(p, parseSquare("b1"), BLACK);
    for (const char* q : {"c1", "d1", "e1", "f1", "g1", "h1"})
        setSquareContent(p, parseSquare(q), WHITE);
    p.sideToMove = BLACK;
    startPass();
    ASSERT_EQ(mobilityOf(p, BLACK), 0);
    ASSERT_GT(mobilityOf(p, WHITE), 0);
    run(Command::PlayMove);
    EXPECT_EQ(s->current().sideToMove, WHITE);
    EXPECT_EQ(s->game->currentIndex, 0);
}

TEST_F(HandlerTest, SteppingThroughTheGameHoldsTheProgramBack) {
    playMoves("f5d6c3");
    run(Command::TakeBack);
    EXPECT_EQ(s->game->currentIndex, 2);
    EXPECT_EQ(s->holdProgram, 1);
    run(Command::Forward);
    EXPECT_EQ(s->game->currentIndex, 3);
    EXPECT_EQ(s->cursorSquare(), parseSquare("c3"));
    run(Command::ToStart);
    EXPECT_EQ(s->game->currentIndex, 0);
    run(Command::ToEnd);
    EXPECT_EQ(s->game->currentIndex, 3);
    run(Command::Forward);  // nothing beyond the last move
    EXPECT_EQ(s->game->currentIndex, 3);
}

TEST_F(HandlerTest, LevelsAndGameModes) {
    GameControl& c = s->control;
    for (auto [from, to] : {std::pair{0, 6}, {6, 7}, {14, 15}, {15, 0}}) {
        c.playingLevel = int16_t(from);
        run(Command::NextLevel);
        EXPECT_EQ(c.playingLevel, to) << from;
    }
    run(Command::Level + 9);
    EXPECT_EQ(c.playingLevel, 9);
    run(Command::ProgramProgram);
    EXPECT_EQ(c.gameMode, 12);
    EXPECT_EQ(c.clockRunning, 0);  // a level plays without the clock
    c.playingLevel = 0;
    run(Command::HumanProgram);
    EXPECT_EQ(c.gameMode, 9);
    EXPECT_EQ(c.clockRunning, 1);
}

// A new game and a forced pass ask first; answered no, nothing changes.
TEST_F(HandlerTest, QuestionsAnsweredYesOrNo) {
    for (const bool yes : {false, true}) {
        begin(yes ? "type s\ntype s\n" : "type n\ntype n\n");
        playMoves("f5d6");
        setText(s->control.blackName, "Rossi");
        run(Command::NewGame);
        EXPECT_EQ(s->game->currentIndex, yes ? 0 : 2) << yes;
        EXPECT_STREQ(s->control.blackName.data(), yes ? "" : "Rossi");
        run(Command::ForcedPass);
        EXPECT_EQ(s->current().sideToMove, yes ? WHITE : BLACK) << yes;
    }
}

// The codes that come while the loop waits.
TEST_F(HandlerTest, TypedCoordinatesPlayOnTheSecondOfTheTwo) {
    EXPECT_EQ(takeWaitingCode(*s, Command::TypedKey + 'F'), Command::None);
    EXPECT_EQ(takeWaitingCode(*s, Command::TypedKey + '5'), Command::PlayMove);
    EXPECT_EQ(s->cursorSquare(), parseSquare("f5"));
    s->pendingCoordinate = 0;
    EXPECT_EQ(takeWaitingCode(*s, Command::TypedKey + '3'), Command::None);
    EXPECT_EQ(takeWaitingCode(*s, Command::TypedKey + '4'), Command::None);  // a row again
    EXPECT_EQ(takeWaitingCode(*s, Command::TypedKey + 'C'), Command::PlayMove);
    EXPECT_EQ(s->cursorSquare(), parseSquare("c4"));
    // From Exit on the code ends the wait as it came; below it, a code without a row is dropped.
    EXPECT_EQ(takeWaitingCode(*s, Command::NewGame), Command::NewGame);
    EXPECT_EQ(takeWaitingCode(*s, Command(1500)), Command::None);
}

TEST_F(HandlerTest, MenuPagesAndTheCursor) {
    takeWaitingCode(*s, Command::CtrlHeld);
    EXPECT_EQ(s->menuPage, 3);
    takeWaitingCode(*s, Command::None);  // the modifier let go
    EXPECT_EQ(s->menuPage, 1);
    takeWaitingCode(*s, Command::PageAlt);
    takeWaitingCode(*s, Command::None);  // a page chosen stays
    EXPECT_EQ(s->menuPage, 4);
    cursorOn("a1");
    takeWaitingCode(*s, Command::CursorUp);
    takeWaitingCode(*s, Command::CursorLeft);
    EXPECT_EQ(s->cursorSquare(), parseSquare("h8"));  // the cursor wraps round the board
}

TEST_F(HandlerTest, ASquareClickedIsEnterOnItsScreen) {
    const int f5 = parseSquare("f5");
    run(Command::BoardSquare + f5);  // the main board is seen from the south: cell = square
    EXPECT_EQ(s->game->currentIndex, 1);

    s->control.screenMode = ScreenMode::SetUp;
    const int a1 = parseSquare("a1");
    run(Command::BoardSquare + a1);
    EXPECT_EQ(squareContent(s->current(), a1), BLACK);

    s->control.screenMode = ScreenMode::Record;
    startPass();
    const Position before = s->current();
    run(Command::BoardSquare + parseSquare("h8"));
    EXPECT_EQ(s->cursorSquare(), parseSquare("h8"));
    EXPECT_EQ(std::memcmp(&before, &s->current(), sizeof before), 0);
}

TEST_F(HandlerTest, TheSetUpEditsSquaresButKeepsFourDiscs) {
    run(Command::CreateSetUp);
    EXPECT_EQ(s->control.screenMode, ScreenMode::SetUp);
    cursorOn("d4");
    run(Command::SetEmpty);  // three discs would be left: refused, the cursor goes on
    EXPECT_NE(squareContent(s->current(), parseSquare("d4")), EMPTY);
    EXPECT_EQ(s->cursorSquare(), parseSquare("e4"));
    cursorOn("a1");
    run(Command::SetWhite);
    EXPECT_EQ(squareContent(s->current(), parseSquare("a1")), WHITE);
    cursorOn("a1");
    run(Command::CycleSquare);
    EXPECT_EQ(squareContent(s->current(), parseSquare("a1")), EMPTY);
    run(Command::UseSetUp);
    EXPECT_EQ(s->control.screenMode, ScreenMode::Board);
}

TEST_F(HandlerTest, AnAnalysisMovesTheCursorToTheBestMoveOrIsRefused) {
    run(Command::WinLossDraw);  // 60 empty squares are too many to solve
    EXPECT_TRUE(refusedWithTune());
    EXPECT_EQ(s->keepAnalysis, 0);

    s->control.playingLevel = 6;
    cursorOn("a1");
    run(Command::BestValue);
    EXPECT_EQ(s->keepAnalysis, 1);
    const Square best = s->cursorSquare();
    EXPECT_TRUE(best == parseSquare("d3") || best == parseSquare("c4") ||
                best == parseSquare("f5") || best == parseSquare("e6"))
        << squareName(best);
}

TEST_F(HandlerTest, SwitchesFlipAndTheLatchFollows) {
    GameControl& c = s->control;
    run(Command::LegalMoves);
    EXPECT_EQ(c.showLegalMoves, 1);
    run(Command::LegalMoves);
    EXPECT_EQ(c.showLegalMoves, 0);
    run(Command::RandomPlay);
    EXPECT_EQ(c.randomPlay, 1);
    for (const HotZone& z : mainZones)
        if (z.x1 != ZONE_END && z.command == Command::RandomPlay && z.style != 0) {
            EXPECT_TRUE(z.style == 1 || z.style == 5) << "latched down";
        }
    run(Command::Sound);
    EXPECT_EQ(c.soundEnabled, 0);
}

TEST_F(HandlerTest, TheDatabaseScreenAsksTheBrowserAtTheEndOfThePass) {
    run(Command::DatabaseScreen);
    EXPECT_EQ(s->control.screenMode, ScreenMode::Database);
    EXPECT_EQ(s->dbRequest, 1);
    run(Command::WhiteFilter);
    EXPECT_EQ(s->control.dbFilters[2], 1);
    run(Command::DatabaseLast);
    EXPECT_EQ(s->dbRequest, code(Command::DatabaseLast) - code(Command::DatabaseRequest));
    run(Command::BackToBoard);
    EXPECT_EQ(s->control.screenMode, ScreenMode::Board);
}

TEST_F(HandlerTest, TheRecordSheetNumbersTheGameAndRunsIt) {
    playMoves("f5d6c3");
    run(Command::CreateRecord);
    EXPECT_EQ(s->control.screenMode, ScreenMode::Record);
    EXPECT_EQ(s->control.recordNumbers[size_t(parseSquare("c3"))], 3);
    run(Command::RunRecord);
    EXPECT_EQ(s->control.screenMode, ScreenMode::Board);
    EXPECT_EQ(s->game->currentIndex, 3);
}

TEST_F(HandlerTest, AParkedGameComesBackWhole) {
    playMoves("f5d6c3");
    run(Command::ParkGame);
    ASSERT_EQ(s->game->parking[0].inUse, 1);
    playMoves("d3");
    run(Command::RetrieveGame);
    EXPECT_EQ(s->game->parking[0].inUse, 0);
    EXPECT_EQ(s->game->currentIndex, 3);
    run(Command::RetrieveGame);  // no slot in use: nothing happens
    EXPECT_EQ(s->game->currentIndex, 3);
}

}  // namespace
}  // namespace kelpo
