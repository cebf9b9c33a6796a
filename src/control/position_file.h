// Game files read back: the notes, the two names and up to eight board rows with move numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/ggf_game.h"
#include "control/game_control.h"

namespace kelpo {

// Replaces the game by the one the text describes: a new game, the texts, the squares and the
// numbered moves of stack entry 0, the side to move from the number of discs; `currentIndex` 0.
void readPositionText(std::span<const uint8_t> text, GameState& game, GameControl& control);

// A game file is a few lines; what lies beyond this much of a file is never read.
constexpr std::size_t GAME_FILE_READ_MAX = std::size_t(1) << 20;

// The offset of the first byte no text holds (below the blank, other than line ends, tabs and
// the DOS end-of-file mark), or -1: the loader makes a game of anything, and of such a file it
// would make garbage.
long firstBinaryByte(std::span<const uint8_t> bytes);

// What a loaded file held, recognised by its content.
enum class GameTextKind { GameFile, Ggf, Position };

// Replaces the game by the one the text holds: the first game of a GGF text (its place as the
// notes), or a transcript or a 64-square board with its side to move on one line (as kelpo-cli
// reads them; an OBF line's ";" part is dropped), or else the program's own game file. A GGF
// game or a board keeps its side to move; the moves wait to be played from `currentIndex` 0.
// Transcripts are replayed: the tables must be there.
GameTextKind readGameText(std::span<const uint8_t> text, GameState& game, GameControl& control);

// The game of a GGF record as the program keeps it (the same as readGameText's).
void setGgfGame(const GgfGame& ggf, GameState& game, GameControl& control);

// The whole "load from file" step (readGameText on the file): 0 when the file cannot be opened,
// and then nothing changes; otherwise `fileDirectory` becomes the name's directory part and the
// clocks are reset.
int loadPositionFile(const char* fileName, GameState& game, GameControl& control,
                     ClockTimes& clocks);

}  // namespace kelpo
