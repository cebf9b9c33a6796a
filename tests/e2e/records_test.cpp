// The record sheet, the set-up of a position and the parking slots as the user works them.
#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "e2e/program_run.h"

namespace kelpo {

namespace {
constexpr const char* TWELVE_MOVES = "e6f6c4c5d6c7b6e7f7g7h8g5";

void cursorTo(Session& s, Square q) {
    s.cursorToSquare(q);
}
}  // namespace

TEST_F(ProgramRun, TheRecordSheetShowsTheGameAndRunsItBack) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, TWELVE_MOVES);
    writeGameConfiguration(*game);
    ASSERT_TRUE(startUp());
    step("key Ctrl+F1");
    ASSERT_EQ(session->screenMode, ScreenMode::Record);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(session->recordNumbers[size_t(game->moveList[size_t(k)])], k + 1) << k;
    step("key Esc");
    EXPECT_EQ(session->screenMode, ScreenMode::Board);
    EXPECT_EQ(session->game->currentIndex, 12);
    EXPECT_EQ(session->game->moveList, game->moveList);
}

TEST_F(ProgramRun, TypingOnTheRecordSheet) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Ctrl+F1");
    const auto& numbers = session->recordNumbers;
    const BoardCursor& k = session->control.cursor;
    cursorTo(*session, parseSquare("a1"));
    step("type 23");  // two digits: written, and the cursor moves on
    EXPECT_EQ(numbers[size_t(parseSquare("a1"))], 23);
    EXPECT_EQ(k.row * 8 + k.column, 1);
    step("type 7");  // a digit no number can start with moves on at once
    EXPECT_EQ(numbers[size_t(parseSquare("b1"))], 7);
    EXPECT_EQ(k.row * 8 + k.column, 2);
    step("type 61");  // 61 is refused: 6 stays, and the cursor with it
    EXPECT_EQ(numbers[size_t(parseSquare("c1"))], 6);
    EXPECT_EQ(k.row * 8 + k.column, 2);
    step("key Del");
    EXPECT_EQ(numbers[size_t(parseSquare("c1"))], 0);
    cursorTo(*session, parseSquare("d4"));  // a disc of the start: no number there
    step("type 5");
    EXPECT_EQ(numbers[size_t(parseSquare("d4"))], 0);
    // Two squares numbered 1: the higher square is the move; the sheet runs up to the gap.
    cursorTo(*session, parseSquare("f5"));
    step("type 1");
    cursorTo(*session, parseSquare("e6"));
    step("type 1");
    step("key Ctrl+F1");
    EXPECT_EQ(session->game->currentIndex, 1);
    EXPECT_EQ(session->game->moveList[0], parseSquare("e6"));
}

TEST_F(ProgramRun, SettingUpAPosition) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Ctrl+F2");
    ASSERT_EQ(session->screenMode, ScreenMode::SetUp);
    cursorTo(*session, parseSquare("a1"));
    step("type 1");  // black on a1, the cursor one square on
    EXPECT_EQ(squareContent(session->current(), parseSquare("a1")), BLACK);
    EXPECT_EQ(session->cursorSquare(), parseSquare("b1"));
    step("key Enter\nkey Enter");  // empty -> black -> white
    EXPECT_EQ(squareContent(session->current(), parseSquare("b1")), WHITE);
    // Fewer than four discs would leave more than 60 empty squares: refused.
    for (const char* sq : {"a1", "b1", "d4", "e4", "d5"}) {
        cursorTo(*session, parseSquare(sq));
        step("type 0");
    }
    EXPECT_EQ(squareContent(session->current(), parseSquare("d5")), BLACK);
    EXPECT_EQ(session->current().emptyCount, 60);
    step("key Esc");
    EXPECT_EQ(session->screenMode, ScreenMode::Board);
    EXPECT_EQ(session->current().sideToMove, BLACK) << "the side to move is left alone";
}

TEST_F(ProgramRun, ParkingAGameAndGettingItBack) {
    auto game = std::make_unique<GameState>();
    playTranscript(*game, TWELVE_MOVES);
    writeGameConfiguration(*game);
    ASSERT_TRUE(startUp());
    EXPECT_EQ(count(484, 316, 498, 330, 7), 64) << "a free slot: grey dots";
    step("key Ctrl+F7");
    EXPECT_EQ(session->game->parking[0].inUse, 1);
    EXPECT_EQ(count(484, 316, 498, 330, 7), 0) << "the parked board's dots";
    step("key F2\nkey s");
    EXPECT_EQ(session->game->currentIndex, 0);
    step("key Ctrl+F8");
    EXPECT_EQ(session->game->parking[0].inUse, 0);
    EXPECT_EQ(session->game->currentIndex, 12);
    EXPECT_EQ(session->game->moveList, game->moveList);
}

}  // namespace kelpo
