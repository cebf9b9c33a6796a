// The small pieces drawn around the boards: the two-digit seven-segment numbers, the empty
// squares count, the disc bar, the status line, the texts of the bottom band, the game analysis
// range line, the bar graphs of a game and the parking slot thumbnails.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "board/position.h"
#include "screen/screen.h"
#include "screen/screen_mode.h"

namespace kelpo {

// Per digit 0..9 the lit segments, bit 0 middle, 1 upper left, 2 lower left, 3 bottom, 4 lower
// right, 5 upper right, 6 top; entry 10 is the blank digit.
inline constexpr std::array<uint8_t, 11> smallSegmentPatterns = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B,
                                                                 0x5F, 0x72, 0x7F, 0x7B, 0x00};

// value -1..99 (-1 blank); a leading 0 is blank. The digits cover x..x+6 and x+12..x+18, rows
// y-10..y; every segment is painted, lit in `on`, else in `off`, so the old number goes.
void drawTwoDigitNumber(Screen& s, int16_t value, int16_t x, int16_t y, int16_t on, int16_t off);

// The disc counts of black and white in the large digits under the board, and on the row below
// their mobilities.
void drawDiscCounts(Screen& s, const Position& p);
void drawMobilities(Screen& s, const Position& p);

// "Caselle Vuote" and the number of empty squares, white on their dark line of the panel.
void drawEmptiesCount(Screen& s, int empties);

// The strip under the result line split into black, empty and white parts by the counts.
void drawDiscBar(Screen& s, int black, int empties, int white);

// The result line: the box in colour a, its upper half stippled with b when b differs, and the
// text centred on it. The caller picks text and colours by the state of the game.
void drawStatusBox(Screen& s, const char* text, int16_t textColour, int16_t a, int16_t b);

// The status line of a pass: which text, in which colours, for the screen and the position.
struct StatusLine {
    std::string text;
    int16_t textColour = 0;
    int16_t secondColour = 0;  // the activity indicator's second ball
    int16_t fill = 7;          // A: the box
    int16_t stipple = 7;       // B: its upper half, when it differs from A
    bool gameOver = false;
};

// The status line of a screen for the position (its mobilities up to date). A finished game
// counts only the discs on the board: empty squares go to nobody.
StatusLine statusLineFor(ScreenMode screen, const Position& p);
void drawStatusLine(Screen& s, const StatusLine& line);

// The texts of the bottom band: the opening's name, the notes and the two players' names, each
// on the field of its line in the band's picture, which clears the old text.
void drawTexts(Screen& s, const char* openingName, const char* notes, const char* blackName,
               const char* whiteName);

// The line of the game-analysis panel from the analysis table's count, mode and length: blank
// while count is 0.
void showAnalysisRange(Screen& s, int count, int mode, int length);

// Bars for stack entries 0..last, two pixels a move from x, black up from row y + 33 and white
// down from y + 34: the mobilities, or the disc counts halved. Nothing is cleared first.
void drawMobilityBars(Screen& s, std::span<const Position> stack, int last, int16_t x, int16_t y);
void drawDiscCountBars(Screen& s, std::span<const Position> stack, int last, int16_t x, int16_t y);

// The two-pixel-a-square picture of parking slot k (0..5): rows are the slot's stored board
// (row pairs as in Position); a free slot shows grey dots.
void drawSlotThumbnail(Screen& s, bool inUse, std::span<const uint8_t, 16> rows, int k);

}  // namespace kelpo
