/*
 * Checks two ways of keeping a game. A record sheet holds one number per square, the move played
 * there; it is filled from the game's moves, and running it replays them from stack[0], rebuilding
 * moveList and leaving currentIndex where the replay stopped. Parking copies the game, texts and
 * clocks into a slot of the same GameState and brings them back, through parkingCommand, which
 * returns the slot used or -1. Slots are also turned into bytes and back, whole and damaged.
 */
#include <string>

#include "board/symmetry.h"
#include "control/parking_slot.h"
#include "control/record_sheet.h"
#include "game_fixture.h"

namespace kelpo {
namespace {

using RecordSheetTest = GameTest;
class ParkingTest : public GameTest {
  protected:
    ScreenMode screen = ScreenMode::Board;  // the screen the commands come from
};

TEST_F(RecordSheetTest, FilledFromTheGameAndRunBack) {
    play("f5d6c3d3c4f4f6f3e6e7d7c5");
    ASSERT_EQ(game->currentIndex, 12);
    const MoveList before = game->moveList;
    std::array<uint8_t, 64> numbers{};
    fillRecordSheet(numbers, *game);
    EXPECT_EQ(numbers[37], 1);   // f5
    EXPECT_EQ(numbers[34], 12);  // c5
    int numbered = 0;
    for (uint8_t n : numbers) numbered += n != 0;
    EXPECT_EQ(numbered, 12);
    // The replay must set the index itself; it returns the square of the last move it played, here
    // c5.
    game->currentIndex = 0;
    EXPECT_EQ(runRecordSheet(numbers, *game), 34);
    EXPECT_EQ(game->currentIndex, 12);
    EXPECT_EQ(game->moveList, before);
}

TEST_F(RecordSheetTest, TheHigherSquareWinsAndGapsEndTheReplay) {
    std::array<uint8_t, 64> numbers{};
    numbers[37] = 1;  // f5
    numbers[43] = 2;  // d6
    numbers[44] = 2;  // e6: the higher square wins, but is not legal after f5
    // Both squares claim move 2, so e6 enters the move list but cannot be played: the replay stops
    // after f5 and returns its square.
    EXPECT_EQ(runRecordSheet(numbers, *game), 37);
    EXPECT_EQ(game->moveList[1], 44);
    EXPECT_EQ(game->currentIndex, 1);
    numbers[44] = 0;
    // With e6 cleared, d6 is move 2 again. Number 4 has no 3 before it, so the index stops at 2.
    numbers[45] = 4;  // move 3 missing
    runRecordSheet(numbers, *game);
    EXPECT_EQ(game->moveList[1], 43);
    EXPECT_EQ(game->currentIndex, 2);
}

TEST_F(RecordSheetTest, NumbersBelowTheFirstMoveAreIgnored) {
    // 24 discs: the first move is number 21; 5 has no place in the move list.
    Position& start = game->stack[0];
    // Squares 16 to 39 are three full rows, the four centre discs included, hence 24 discs and a
    // first move of 24 - 4 + 1 = 21.
    for (int s = 16; s < 40; ++s) setSquareContent(start, s, (s % 3) ? BLACK : WHITE);
    rebuildPosition(start);
    ASSERT_EQ(firstMoveNumber(start), 21);
    std::array<uint8_t, 64> numbers{};
    numbers[0] = 5;
    numbers[63] = 60;
    runRecordSheet(numbers, *game);
    // List index is number minus first move number: 60 - 21 = 39. Number 5 would give -16, so it
    // must be dropped before it is used as an index.
    for (int j = 0; j < MOVE_LIST_SIZE; ++j) EXPECT_EQ(game->moveList[j], j == 39 ? 63 : -1) << j;
}

TEST_F(RecordSheetTest, TypingDigits) {
    const Position& start = game->stack[0];
    const struct {
        std::string keys;
        int number;
        bool advanced;  // after the last key
    } cases[] = {
        {"23", 23, true},   {"7", 7, true},  {"61", 6, false}, {"12", 12, true},
        {"123", 23, false}, {"2", 2, false}, {"10", 10, true}, {"9", 9, true},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 64> numbers{};
        bool advanced = false;
        // All keys go to square 0, even after an advance. In "61" the 6 stays, since 61 exceeds
        // the last move number 60; in "123" the third key keeps the last two digits, 23, without
        // advancing.
        for (char k : c.keys) advanced = typeRecordDigit(numbers, start, 0, k - '0');
        EXPECT_EQ(numbers[0], c.number) << c.keys;
        EXPECT_EQ(advanced, c.advanced) << c.keys;
    }
    std::array<uint8_t, 64> numbers{};
    EXPECT_FALSE(typeRecordDigit(numbers, start, 27, 5));  // d4 holds a disc
    EXPECT_EQ(numbers[27], 0);
    numbers[27] = 9;
    clearRecordNumber(numbers, start, 27);
    EXPECT_EQ(numbers[27], 9);
    numbers[2] = 9;
    clearRecordNumber(numbers, start, 2);
    EXPECT_EQ(numbers[2], 0);
    // The cursor skips the squares with discs, in view order, wrapping at the end.
    EXPECT_EQ(nextRecordCell(start, int(Symmetry::Identity), 26), 29);
    EXPECT_EQ(nextRecordCell(start, int(Symmetry::Identity), 63), 0);
    // Half turned, cells 27 and 28 show squares 36 and 35, which also hold discs. The result is a
    // view cell, not a square, so it is again 29.
    EXPECT_EQ(nextRecordCell(start, int(Symmetry::HalfTurn), 26), 29);
}

TEST_F(ParkingTest, ParkedGameRetrievedEqual) {
    play("f5d6c3d3c4f4f6f3e6e7");
    // Stepped back to move 7 of 10, so the three moves beyond the index must survive parking too.
    game->currentIndex = 7;
    setText(control.notesText, "Torneo");
    setText(control.blackName, "Rossi");
    setText(control.whiteName, "Bianchi");
    clocks = {{2184, 3276}, {1000, 2000}};
    const auto saved = std::make_unique<GameState>(*game);
    const GameControl savedControl = control;
    const ClockTimes savedClocks = clocks;

    EXPECT_EQ(parkingCommand(Command(2371), screen, *game, control, clocks), 0);
    ASSERT_EQ(game->parking[0].inUse, 1);
    // The slot survives the file.
    std::array<uint8_t, PARKING_SLOT_SIZE> image{};
    encodeParkingSlot(game->parking[0], image);
    EXPECT_EQ(decodeParkingSlot(image), game->parking[0]);

    // newGame leaves the parking slots alone, otherwise there would be nothing to retrieve below.
    newGame(*game);
    control = GameControl{};
    clocks = ClockTimes{};
    EXPECT_EQ(parkingCommand(Command(2372), screen, *game, control, clocks), 0);
    EXPECT_EQ(game->parking[0].inUse, 0);
    EXPECT_EQ(game->currentIndex, 7);
    EXPECT_EQ(game->moveList, saved->moveList);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(std::memcmp(game->stack[k].rows, saved->stack[k].rows, 16), 0) << k;
    EXPECT_EQ(control.notesText, savedControl.notesText);
    EXPECT_EQ(control.blackName, savedControl.blackName);
    EXPECT_EQ(control.whiteName, savedControl.whiteName);
    EXPECT_EQ(clocks, savedClocks);
}

TEST_F(ParkingTest, ChoosingTheSlot) {
    play("f5d6");
    for (int i = 0; i < PARKING_SLOTS; ++i)
        EXPECT_EQ(parkingCommand(Command(2371), screen, *game, control, clocks), i);
    EXPECT_EQ(parkingCommand(Command(2371), screen, *game, control, clocks), -1);  // all six in use
    screen = ScreenMode::Database;
    EXPECT_EQ(parkingCommand(Command(2372), screen, *game, control, clocks),
              -1);  // retrieved only on the board
    EXPECT_EQ(parkingCommand(Command(2375), screen, *game, control, clocks), -1);
    screen = ScreenMode::Board;
    // Retrieving without a slot number takes the highest slot in use; 2375 names slot 2. With 2
    // and 5 then free, parking fills the lower one.
    EXPECT_EQ(parkingCommand(Command(2372), screen, *game, control, clocks), 5);
    EXPECT_EQ(parkingCommand(Command(2375), screen, *game, control, clocks), 2);
    EXPECT_EQ(parkingCommand(Command(2371), screen, *game, control, clocks), 2);
    EXPECT_EQ(parkingCommand(Command(2379), screen, *game, control, clocks), -1);
}

TEST_F(ParkingTest, DamagedSlotComesBackFree) {
    play("f5d6");
    parkGame(game->parking[0], *game, control, clocks);
    std::array<uint8_t, PARKING_SLOT_SIZE> image{};
    encodeParkingSlot(game->parking[0], image);
    const struct {
        int offset;
        uint8_t value;
        bool free;
    } cases[] = {{0, 2, true},   {2, 0xFF, true}, {18, 3, true},
                 {20, 61, true}, {22, 64, false}, {82, 0xFF, true}};
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so one bad value alone decides the result.
        auto bytes = image;
        bytes[c.offset] = c.value;
        if (c.offset == 2 || c.offset == 82) bytes[c.offset + 1] = 0xFF;  // both colours
        const ParkingSlot slot = decodeParkingSlot(bytes);
        EXPECT_EQ(slot.inUse == 0, c.free) << c.offset;
        if (!c.free) {
            // A move of 64 lies beyond the last square, 63: it is read as -1 and the slot stays in
            // use.
            EXPECT_EQ(slot.moves[0], c.offset == 22 ? -1 : 37) << c.offset;
        }
    }
}

}  // namespace
}  // namespace kelpo
