// The board record shared by the rules, the searches, the game history and the configuration file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelpo {

using Square = int;  // 0..63 = 8 * row + column; row 0 is written '1', column 0 'a'

constexpr int EMPTY = 0;
constexpr int BLACK = 1;
constexpr int WHITE = 2;
constexpr int opponent(int colour) {
    return colour ^ 3;
}

constexpr int LEGAL_FLAG = 0x80;
constexpr int SQUARE_MASK = 0x7F;

// 86 bytes, the fixed storage form (the configuration file keeps these images byte for byte).
struct Position {
    uint8_t rows[16];  // row pairs: black byte at 2r, white byte at 2r + 1; bit c = column c
    uint8_t sideToMove;
    uint8_t mobility[2];  // colour c at mobility[c - 1]
    uint8_t emptyCount;
    uint8_t discCount[2];  // colour c at discCount[c - 1]
    uint8_t empties[60];   // Square in bits 0..6, legal flag in bit 7
    uint8_t reserved;
    uint8_t move;
    int16_t value;
};
static_assert(sizeof(Position) == 86);
static_assert(offsetof(Position, sideToMove) == 16);
static_assert(offsetof(Position, mobility) == 17);
static_assert(offsetof(Position, emptyCount) == 19);
static_assert(offsetof(Position, discCount) == 20);
static_assert(offsetof(Position, empties) == 22);
static_assert(offsetof(Position, reserved) == 82);
static_assert(offsetof(Position, move) == 83);
static_assert(offsetof(Position, value) == 84);

constexpr int STACK_SIZE = 430;
constexpr int MOVE_LIST_SIZE = 61;
using PositionStack = std::array<Position, STACK_SIZE>;
using MoveList = std::array<int16_t, MOVE_LIST_SIZE>;

inline uint8_t& mobilityOf(Position& p, int colour) {
    return p.mobility[colour - 1];
}
inline int mobilityOf(const Position& p, int colour) {
    return p.mobility[colour - 1];
}
inline uint8_t& discsOf(Position& p, int colour) {
    return p.discCount[colour - 1];
}
inline int discsOf(const Position& p, int colour) {
    return p.discCount[colour - 1];
}

// The order in which recountPosition lists empty squares: corners first, the squares next to
// the corners last.
inline constexpr std::array<int16_t, 64> squarePriority = {
    0,  63, 7,  56, 18, 45, 21, 42, 26, 27, 28, 29, 34, 35, 36, 37, 19, 20, 43, 44, 59, 3,
    60, 4,  31, 24, 32, 39, 2,  5,  58, 61, 16, 47, 40, 23, 25, 33, 30, 38, 11, 12, 51, 52,
    10, 13, 50, 53, 17, 41, 46, 22, 1,  62, 6,  57, 8,  55, 15, 48, 9,  54, 49, 14};

// The standard start: black on e4 and d5, white on d4 and e5, black to move, value 0.
void setStartRows(Position& p);

}  // namespace kelpo
