// A learned evaluation over bare bitboards for the deep solver's move ordering: board patterns
// over three square states (empty, own, opponent), one weight per pattern configuration and
// stage, the weights shared by the board's symmetries, plus a bias and a mobility term. The
// weights come from "K5Schemi.Dat" (made by tools/patterns); without it nothing is evaluated and
// the solver orders as before. Values are from the side to move, PATTERN_UNIT a disc.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "board/bitboard.h"

namespace kelpo {

constexpr const char* PATTERN_FILE_NAME = "K5Schemi.Dat";
constexpr int PATTERN_UNIT = 32;  // weights and values: 1/32 disc
// Stage s holds the positions with PATTERN_FIRST_EMPTIES + PATTERN_STAGE_WIDTH * s empty squares
// and the next few; positions outside take the nearest stage.
constexpr int PATTERN_FIRST_EMPTIES = 8;
constexpr int PATTERN_STAGE_WIDTH = 4;
constexpr int PATTERN_STAGES = 9;

// The pattern classes: a mask of squares read in rising order, the boards it is read on (some of
// the eight symmetric images of the position), and for a class whose mask is its own mirror
// image, that mirror (a symmetry number): its configurations and their mirror images share a
// weight.
constexpr int PATTERN_CLASSES = 11;
constexpr int PATTERN_INSTANCES = 46;
// Weights of one stage: the bias, the mobility weight, then the classes' tables in order.
constexpr int PATTERN_STAGE_WEIGHTS = 2 + 167265;
constexpr std::size_t PATTERN_HEADER_BYTES = 20;
constexpr std::size_t PATTERN_FILE_BYTES =
    PATTERN_HEADER_BYTES + std::size_t(2) * PATTERN_STAGE_WEIGHTS * PATTERN_STAGES;

struct PatternClass {
    Bits mask;
    int images;  // 2, 4 or 8 of the symmetries, in the order of symmetricBoard
    int mirror;  // a symmetry that maps the mask onto itself, -1 for none
};
inline constexpr std::array<PatternClass, PATTERN_CLASSES> PATTERN_CLASS = {{
    {0x00000000000042FFull, 4, 4},   // an edge and its two X-squares
    {0x0000000000070707ull, 4, 7},   // a corner's 3 x 3
    {0x0000000000001F1Full, 8, -1},  // a corner's 2 x 5
    {0x000000000000FF00ull, 4, 4},   // the second line
    {0x0000000000FF0000ull, 4, 4},   // the third line
    {0x00000000FF000000ull, 4, 4},   // the fourth line
    {0x8040201008040201ull, 2, 5},   // a long diagonal
    {0x0080402010080402ull, 4, 5},   // diagonals of 7, 6, 5 and 4 squares
    {0x0000804020100804ull, 4, 5},
    {0x0000008040201008ull, 4, 5},
    {0x0000000080402010ull, 4, 5},
}};

// The eight symmetric images of a board: 0 itself, 1-3 turned by a quarter more each, 4-7 the
// mirror images (left-right) of 0-3.
Bits symmetricBoard(Bits b, int symmetry);

int patternStage(int empties);

// The weight numbers (within a stage) a position hits, one per instance: for the trainer and the
// checks, read square by square.
using PatternFeatures = std::array<uint32_t, PATTERN_INSTANCES>;
void patternFeatures(Bits own, Bits opp, PatternFeatures& out);
// The weight number that holds a configuration's weight while training: the smaller of its own
// and its mirror image's.
uint32_t patternCanonical(uint32_t feature);

// The weights file: 1 when read and kept, 0 when missing, short, long or corrupt (the weights are
// then dropped). From memory for tools and tests.
int loadPatternWeights(const std::filesystem::path& dir);
int setPatternWeights(const uint8_t* bytes, std::size_t size);
void releasePatternWeights();
bool patternWeightsLoaded();
// The checksum the file's header carries over the weights after it.
uint32_t patternChecksum(const uint8_t* bytes, std::size_t size);
// A whole weights file, header and checksum included, from PATTERN_STAGE_WEIGHTS weights a stage.
std::vector<uint8_t> patternFile(std::span<const int16_t> values);

// The value of the position for `own` to move; the weights must be loaded.
int patternValue(Bits own, Bits opp);

}  // namespace kelpo
