// The game control: the settings and the state of the game in play that the configuration file
// keeps, with the switches and the screen of this run; and the game itself (the position stack,
// the moves, the parking slots).
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_text.h"
#include "board/position.h"
#include "screen/board_cursor.h"
#include "screen/screen_mode.h"

namespace kelpo {

constexpr int32_t DEFAULT_TIME_LIMIT = 5460;  // five minutes of clock ticks
constexpr int PARKING_SLOTS = 6;

struct GameControl {
    // Kept by the configuration file.
    int16_t playingLevel = 0;
    int16_t randomPlay = 0;
    int16_t configuredPort = 2;
    int16_t linkDivisor = 192;
    int16_t clockRunning = 0;
    int16_t outputType = 40;
    BoardCursor cursor;
    int16_t gameWindowFirst = 0;
    int16_t gameWindowLast = 0;
    int16_t gameLength = 0;
    std::array<char, 40> fileDirectory{};
    std::array<char, 32> notesText{};
    std::array<char, 20> blackName{};
    std::array<char, 20> whiteName{};
    int16_t bookCutValue = 35;
    int16_t showReplies = 1;
    int16_t soundEnabled = 1;
    int16_t interfaceLanguage = 1;

    // The screen and the switches of this run, which start from these values every time.
    ScreenMode screenMode = ScreenMode::Board;
    int16_t gameMode = 3;  // the program plays colour c when gameMode & (4 * c)
    uint8_t showLegalMoves = 0;
    int16_t showBookMoves = 0;
    int16_t autoSave = 0;
    int16_t linkPort = 0;
    std::array<char, 51> openingName{};
    std::array<uint8_t, 64> recordNumbers{};
    std::array<int16_t, 3> dbFilters{1, 0, 0};  // opening, black name, white name
};

// The two clocks as the files keep them: the limit and the time left of each colour.
struct ClockTimes {
    std::array<int32_t, 2> limit{DEFAULT_TIME_LIMIT, DEFAULT_TIME_LIMIT};
    std::array<int32_t, 2> remaining{DEFAULT_TIME_LIMIT, DEFAULT_TIME_LIMIT};
    bool operator==(const ClockTimes&) const = default;
};

// A whole game parked for later; `inUse` 0 means free.
struct ParkingSlot {
    int16_t inUse = 0;
    std::array<uint8_t, 16> startRows{};
    int16_t startSide = BLACK;
    int16_t currentIndex = 0;
    std::array<int8_t, 60> moves{};
    std::array<uint8_t, 16> currentRows{};  // only for the slot's thumbnail
    std::array<char, 32> notesText{};
    std::array<char, 20> blackName{};
    std::array<char, 20> whiteName{};
    ClockTimes clocks;
    bool operator==(const ParkingSlot&) const = default;
};

struct GameState {
    PositionStack stack{};
    MoveList moveList{};
    int16_t currentIndex = 0;
    std::array<ParkingSlot, PARKING_SLOTS> parking{};
};

// The new game: the standard start in entry 0, black to move, recounted; no moves; the entries
// above hold copies of it so that nothing in the stack is left ill-formed.
void newGame(GameState& game);

}  // namespace kelpo
