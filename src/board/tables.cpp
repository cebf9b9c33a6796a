/*
 * Builds and owns the lookup tables indexed by 16-bit line patterns, and the small gap table. Each
 * large table has a private owning block and a public read-only pointer; a build sets the pointer
 * only after filling the block, and null means the table is absent. buildAllTables stops at the
 * first failure, while refreshTables fills in just what is absent.
 */
#include "board/tables.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/file_read.h"
#include "board/pattern_eval.h"

namespace kelpo {

namespace {
constexpr std::size_t BLOCK = 65536;

int8_t* edgeBlock = nullptr;
uint8_t* rowBlackBlock = nullptr;
uint8_t* rowWhiteBlock = nullptr;
uint8_t* neighbourBlock = nullptr;

// Each successful allocation uses up one block and a release gives none back: with a budget of 2,
// the edge table and the first row table succeed and the second row table fails.
int blockBudget = -1;  // blocks that may still be had; -1 without a limit

template <typename T>
T* obtainBlock() {
    if (blockBudget == 0) return nullptr;
    T* block = new (std::nothrow) T[BLOCK];
    if (block && blockBudget > 0) --blockBudget;
    return block;
}
template <typename T>
void releaseBlock(T*& block) {
    delete[] block;
    block = nullptr;
}
}  // namespace

const int8_t* edgeValues = nullptr;
const uint8_t* rowMovesBlack = nullptr;
const uint8_t* rowMovesWhite = nullptr;
const uint8_t* neighbourCounts = nullptr;
uint8_t gapCounts[8][256];

// Bit c is set when a run of other's discs beside c ends at an own disc. Whether c itself is empty
// is not tested: other 0x06 with own 0x01 gives 0x0C, squares 2 and 3.
uint8_t rowCaptureMask(uint8_t other, uint8_t own) {
    if (other & own) return 0;
    uint8_t r = 0;
    for (int c = 0; c < 8; ++c) {
        for (int step : {-1, 1}) {
            int k = c + step;
            if (k < 0 || k > 7 || !((other >> k) & 1)) continue;
            while (k >= 0 && k <= 7 && ((other >> k) & 1)) k += step;
            if (k >= 0 && k <= 7 && ((own >> k) & 1)) r |= uint8_t(1 << c);
        }
    }
    return r;
}

// Sums, over the unoccupied squares, the discs in each one's neighbourhood, so a disc between two
// empty squares counts twice: index 0x0808, a lone disc on square 3, gives 2.
uint8_t neighbourCountEntry(uint16_t index) {
    // Neighbourhoods along a line; the second square from an edge leaves the edge square out.
    static constexpr uint8_t hood[8] = {0x03, 0x06, 0x0E, 0x1C, 0x38, 0x70, 0x60, 0xC0};
    uint8_t occupied = uint8_t(index >> 8), discs = uint8_t(index);
    if (index == 0 || occupied == 0xFF) return 0;
    int n = 0;
    for (int k = 0; k < 8; ++k)
        if (!((occupied >> k) & 1)) n += __builtin_popcount(discs & hood[k]);
    return uint8_t(n);
}

// Adds the empty squares between the column and the nearest disc on each side; a side without a
// disc adds nothing. Column 3 with discs 0x41 gives 2 + 2 = 4, with 0x40 only 2.
uint8_t gapCountEntry(int column, uint8_t discs) {
    int n = 0;
    for (int step : {-1, 1}) {
        int gap = 0;
        for (int k = column + step; k >= 0 && k <= 7; k += step) {
            if ((discs >> k) & 1) {
                n += gap;
                break;
            }
            ++gap;
        }
    }
    return uint8_t(n);
}

int loadEdgeValues(const std::filesystem::path& dir) {
    releaseBlock(edgeBlock);
    edgeValues = nullptr;
    edgeBlock = obtainBlock<int8_t>();
    if (!edgeBlock) return 0;
    std::memset(edgeBlock, 0, BLOCK);
    // A file that cannot be read (a directory, say) or holds nothing counts as missing: every
    // value 0. Past the end of a short file every entry reads as the end-of-file byte, -1.
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    if (readFileStart(dir / EDGE_FILE_NAME, bytes, BLOCK, size) && !bytes.empty()) {
        std::memcpy(edgeBlock, bytes.data(), bytes.size());
        if (bytes.size() < BLOCK) std::memset(edgeBlock + bytes.size(), 0xFF, BLOCK - bytes.size());
    }
    edgeValues = edgeBlock;
    return 1;
}

// An existing block is overwritten in place, so it costs no budget and edgeValues keeps its
// address. Size 0 fills the table with -1, whereas an empty file in loadEdgeValues leaves it at 0.
int setEdgeValues(const uint8_t* bytes, std::size_t size) {
    if (!edgeBlock) edgeBlock = obtainBlock<int8_t>();
    if (!edgeBlock) return 0;
    std::size_t n = size < BLOCK ? size : BLOCK;
    if (n) std::memcpy(edgeBlock, bytes, n);
    if (n < BLOCK) std::memset(edgeBlock + n, 0xFF, BLOCK - n);
    edgeValues = edgeBlock;
    return 1;
}

int buildRowMoves() {
    releaseRowMoves();
    rowBlackBlock = obtainBlock<uint8_t>();
    if (!rowBlackBlock) return 0;
    rowWhiteBlock = obtainBlock<uint8_t>();
    if (!rowWhiteBlock) {
        releaseBlock(rowBlackBlock);
        return 0;
    }
    // Entries the pass never reaches hold 0; they are never read.
    std::memset(rowBlackBlock, 0, BLOCK);
    std::memset(rowWhiteBlock, 0, BLOCK);
    // One pass fills both tables, each indexed by white << 8 | black. For w = 0x0201 the mask is
    // 0x04, stored for black at 0x0201 and for white, with the colours swapped, at 0x0102. Above
    // 0xFF00 the two bytes always overlap.
    for (unsigned w = 0; w <= 0xFF00; ++w) {
        uint8_t h = uint8_t(w >> 8), l = uint8_t(w);
        uint8_t r = rowCaptureMask(h, l);
        rowBlackBlock[w] = r;
        rowWhiteBlock[(unsigned(l) << 8) | h] = r;
    }
    rowMovesBlack = rowBlackBlock;
    rowMovesWhite = rowWhiteBlock;
    return 1;
}

int buildNeighbourCounts() {
    releaseNeighbourCounts();
    neighbourBlock = obtainBlock<uint8_t>();
    if (!neighbourBlock) return 0;
    std::memset(neighbourBlock, 0, BLOCK);
    // Index 0 and those with a full occupied byte, from 0xFF00 up, are 0 already from the memset.
    for (unsigned i = 1; i <= 0xFEFF; ++i) neighbourBlock[i] = neighbourCountEntry(uint16_t(i));
    neighbourCounts = neighbourBlock;
    return 1;
}

void buildGapCounts() {
    for (int c = 0; c < 8; ++c)
        for (int b = 0; b < 256; ++b) gapCounts[c][b] = gapCountEntry(c, uint8_t(b));
}

int buildAllTables(const std::filesystem::path& dir) {
    if (!loadEdgeValues(dir)) return 0;
    if (!buildRowMoves()) return 0;
    if (!buildNeighbourCounts()) return 0;
    buildGapCounts();
    // Optional: without the weights the solver orders its moves as before.
    loadPatternWeights(dir);
    return 1;
}

void releaseEdgeValues() {
    releaseBlock(edgeBlock);
    edgeValues = nullptr;
}
void releaseRowMoves() {
    releaseBlock(rowBlackBlock);
    releaseBlock(rowWhiteBlock);
    rowMovesBlack = rowMovesWhite = nullptr;
}
void releaseNeighbourCounts() {
    releaseBlock(neighbourBlock);
    neighbourCounts = nullptr;
}

// Failures are not reported here; tablesPresent tells whether the four pointers are set.
void refreshTables(const std::filesystem::path& dir) {
    if (!edgeValues) loadEdgeValues(dir);
    if (!rowMovesBlack || !rowMovesWhite) buildRowMoves();
    if (!neighbourCounts) buildNeighbourCounts();
}

void setTableBlockBudget(int blocks) {
    blockBudget = blocks;
}

bool tablesPresent() {
    return edgeValues && rowMovesBlack && rowMovesWhite && neighbourCounts;
}

}  // namespace kelpo
