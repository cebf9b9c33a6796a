// The row and edge tables: four 64 KB tables indexed by a 16-bit word and eight 256-byte ones.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kelpo {

constexpr const char* EDGE_FILE_NAME = "K5Bordi.Dat";

// Table pointers; null while a table is absent (released or never built).
extern const int8_t* edgeValues;      // 65,536 signed entries, by edge word
extern const uint8_t* rowMovesBlack;  // by row word (white byte << 8 | black byte)
extern const uint8_t* rowMovesWhite;
extern const uint8_t* neighbourCounts;  // by occupied byte << 8 | disc byte
extern uint8_t gapCounts[8][256];       // by column, then one colour's row byte

// Builders: 1 on success, 0 when the memory cannot be had.
int loadEdgeValues(const std::filesystem::path& dir = ".");
int buildRowMoves();
int buildNeighbourCounts();
void buildGapCounts();

// Builds everything at start-up, and loads the solver's pattern weights where there are any;
// 0 when a block cannot be had.
int buildAllTables(const std::filesystem::path& dir = ".");

void releaseEdgeValues();
void releaseRowMoves();
void releaseNeighbourCounts();
// The main loop's refresh: rebuild what was released, edge table first.
void refreshTables(const std::filesystem::path& dir = ".");
bool tablesPresent();
// How many more 64 KB blocks the builders may obtain, -1 (the default) as many as the machine
// gives: the machine's memory may run short, and this makes that case reachable on purpose.
void setTableBlockBudget(int blocks);

// Replace the edge table from memory (tools and tests); `bytes` shorter than 65,536 gives -1
// for the rest, as the file reader does.
int setEdgeValues(const uint8_t* bytes, std::size_t size);

// The rules the tables are built from, one entry at a time.
uint8_t rowCaptureMask(uint8_t other, uint8_t own);
uint8_t neighbourCountEntry(uint16_t index);
uint8_t gapCountEntry(int column, uint8_t discs);

}  // namespace kelpo
