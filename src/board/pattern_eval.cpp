/*
 * Scores a position by summing table weights for patterns of squares, with one set of weights for
 * each range of empty counts. The compiler builds the tables that say where every pattern lies and
 * where its weights start; patternValue turns the board into its eight symmetric forms and uses
 * them to look the weights up. The weights are shared state, filled from a checked file image and
 * dropped again by release, and they must be loaded before patternValue is called. patternFeatures
 * finds the same weight indices by reading squares one at a time, and patternCanonical merges
 * mirrored ones.
 */
#include "board/pattern_eval.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

#include "base/file_read.h"

namespace kelpo {

namespace {

constexpr Bits flipVertical(Bits b) {
    // A row is a byte, so reversing the bytes sends row r to row 7 - r.
    return __builtin_bswap64(b);
}
constexpr Bits mirrorHorizontal(Bits b) {
    // Swaps neighbouring columns, then pairs, then halves of each row: column 1 goes to 0, then 2,
    // then 6.
    b = ((b >> 1) & 0x5555555555555555ull) | ((b & 0x5555555555555555ull) << 1);
    b = ((b >> 2) & 0x3333333333333333ull) | ((b & 0x3333333333333333ull) << 2);
    return ((b >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((b & 0x0F0F0F0F0F0F0F0Full) << 4);
}
// Row and column swapped: (r, c) to (c, r).
constexpr Bits transpose(Bits b) {
    // Exchanges the two off-diagonal 4x4 blocks; the next steps do the same with 2x2 blocks and
    // single squares. Square 4 (row 0, column 4) moves by 28 to square 32.
    Bits t = 0x0F0F0F0F00000000ull & (b ^ (b << 28));
    b ^= t ^ (t >> 28);
    t = 0x3333000033330000ull & (b ^ (b << 14));
    b ^= t ^ (t >> 14);
    t = 0x5500550055005500ull & (b ^ (b << 7));
    return b ^ t ^ (t >> 7);
}

// Values 0 to 3 are the turns of the board, and adding 4 mirrors the result afterwards.
// patternValue builds the same eight forms by hand, so the numbering must agree in both.
constexpr Bits symmetric(Bits b, int symmetry) {
    Bits r = b;
    switch (symmetry & 3) {
        case 1:
            r = flipVertical(transpose(b));
            break;
        case 2:
            r = flipVertical(mirrorHorizontal(b));
            break;
        case 3:
            r = mirrorHorizontal(transpose(b));
            break;
        default:
            break;
    }
    return symmetry & 4 ? mirrorHorizontal(r) : r;
}

constexpr int power3(int k) {
    int p = 1;
    while (k-- > 0) p *= 3;
    return p;
}

// One placement of a pattern: the board under `symmetry`, read through `mask`. Placements of a
// class share its offset and so its weights.
struct Instance {
    Bits mask;
    uint32_t offset;  // of its class's table in a stage
    uint8_t symmetry, size, cls;
};

struct Tables {
    std::array<Instance, PATTERN_INSTANCES> instance{};
    std::array<uint32_t, PATTERN_CLASSES + 1> classOffset{};
    // The squares of each instance on the position itself, in the order of its digits.
    std::array<std::array<uint8_t, 10>, PATTERN_INSTANCES> squares{};
    // For a class with a mirror: which digit each digit becomes.
    std::array<std::array<uint8_t, 10>, PATTERN_CLASSES> mirrorDigit{};
    std::array<uint32_t, 1024> ternary{};  // bits j set -> sum of 3^j
};

constexpr Bits bitOf(int square) {
    return Bits{1} << square;
}
constexpr int rankIn(Bits mask, int square) {
    return std::popcount(mask & (bitOf(square) - 1));
}

constexpr Tables makeTables() {
    Tables t;
    // The first two weights of a stage are the constant and the mobility factor that patternValue
    // uses, so the pattern tables start after them.
    uint32_t offset = 2;
    int i = 0;
    for (int c = 0; c < PATTERN_CLASSES; ++c) {
        const PatternClass& pc = PATTERN_CLASS[size_t(c)];
        const int size = std::popcount(pc.mask);
        t.classOffset[size_t(c)] = offset;
        for (int g = 0; g < pc.images; ++g, ++i) {
            Instance& in = t.instance[size_t(i)];
            in.mask = pc.mask;
            in.offset = offset;
            in.symmetry = uint8_t(g);
            in.size = uint8_t(size);
            in.cls = uint8_t(c);
            // Digit j reads the square that the symmetry takes to the mask's j-th square.
            for (int s = 0; s < 64; ++s) {
                const Bits to = symmetric(bitOf(s), g);
                if (to & pc.mask)
                    t.squares[size_t(i)][size_t(rankIn(pc.mask, std::countr_zero(to)))] =
                        uint8_t(s);
            }
        }
        if (pc.mirror >= 0)
            for (Bits m = pc.mask; m; m &= m - 1) {
                // The mirror has to map the mask onto itself, or the rank of the target square
                // would be no digit of the pattern.
                const int s = std::countr_zero(m);
                const int to = std::countr_zero(symmetric(bitOf(s), pc.mirror));
                t.mirrorDigit[size_t(c)][size_t(rankIn(pc.mask, s))] = uint8_t(rankIn(pc.mask, to));
            }
        // Each square is empty, own or opponent's, so a pattern of k squares needs 3^k weights.
        offset += uint32_t(power3(size));
    }
    t.classOffset[PATTERN_CLASSES] = offset;
    // For b = 5, bits 0 and 2 are set, giving 1 + 9 = 10.
    for (uint32_t b = 0; b < 1024; ++b)
        for (int j = 0; j < 10; ++j)
            if (b >> j & 1) t.ternary[b] += uint32_t(power3(j));
    return t;
}

constexpr Tables TABLES = makeTables();
// Ties the stage size given in the header to the patterns: a changed mask that alters the total
// stops the build.
static_assert(TABLES.classOffset[PATTERN_CLASSES] == PATTERN_STAGE_WEIGHTS);

inline uint32_t gather(Bits b, Bits mask) {
#if defined(__BMI2__) && !defined(KELPO_SLOW_PEXT)
    return uint32_t(_pext_u64(b, mask));
#else
    // Packs the bits under the mask from the lowest, as pext does: mask 10110 and b 10010 give
    // 101.
    uint32_t r = 0;
    for (int j = 0; mask; mask &= mask - 1, ++j)
        if (b & (mask & (0 - mask))) r |= uint32_t{1} << j;
    return r;
#endif
}

// Every instance's weight, the masks and offsets known to the compiler.
template <std::size_t... I>
inline int instanceSum(const int16_t* w, const Bits* o, const Bits* p, std::index_sequence<I...>) {
    // An own disc on digit j adds 3^j and an opponent's twice that, so own on digit 0 and opponent
    // on digit 2 give 1 + 2 * 9 = 19. The two sets must not overlap, or a digit would reach 3.
    return (... +
            int(w[TABLES.instance[I].offset +
                  TABLES.ternary[gather(o[TABLES.instance[I].symmetry], TABLES.instance[I].mask)] +
                  2 * TABLES.ternary[gather(p[TABLES.instance[I].symmetry],
                                            TABLES.instance[I].mask)]]));
}

constexpr char MAGIC[8] = {'K', '5', 'P', 'A', 'T', 'T', 'R', 'N'};
constexpr uint16_t VERSION = 1;

// The stages lie one after another, PATTERN_STAGE_WEIGHTS entries each; null when nothing is
// loaded.
std::unique_ptr<int16_t[]> weights;

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Negative weights are stored in two's complement: -2 becomes FE FF, and the cast to int16_t on
// loading gives -2 back.
void putLe16(uint8_t* p, int v) {
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t((v >> 8) & 0xFF);
}

}  // namespace

Bits symmetricBoard(Bits b, int symmetry) {
    return symmetric(b, symmetry);
}

int patternStage(int empties) {
    // Counts below the first stage's give zero or a negative quotient, which the clamp turns into
    // stage 0; counts past the end use the last stage.
    return std::clamp((empties - PATTERN_FIRST_EMPTIES) / PATTERN_STAGE_WIDTH, 0,
                      PATTERN_STAGES - 1);
}

void patternFeatures(Bits own, Bits opp, PatternFeatures& out) {
    for (int i = 0; i < PATTERN_INSTANCES; ++i) {
        const Instance& in = TABLES.instance[size_t(i)];
        uint32_t index = 0;
        // Goes from the highest digit down, so that digit j ends up weighted by 3^j, as in
        // instanceSum.
        for (int j = in.size - 1; j >= 0; --j) {
            const Bits b = squareBit(TABLES.squares[size_t(i)][size_t(j)]);
            index = 3 * index + (own & b ? 1 : opp & b ? 2 : 0);
        }
        out[size_t(i)] = in.offset + index;
    }
}

uint32_t patternCanonical(uint32_t feature) {
    int c = 0;
    while (c + 1 < PATTERN_CLASSES && TABLES.classOffset[size_t(c + 1)] <= feature) ++c;
    const uint32_t offset = TABLES.classOffset[size_t(c)];
    // The constant and mobility weights lie below the first class and have no mirror image.
    if (feature < offset || PATTERN_CLASS[size_t(c)].mirror < 0) return feature;
    const int size = std::popcount(PATTERN_CLASS[size_t(c)].mask);
    uint32_t index = feature - offset, mirrored = 0;
    int digit[10] = {};
    for (int j = 0; j < size; ++j, index /= 3) digit[j] = int(index % 3);
    for (int j = size - 1; j >= 0; --j)
        mirrored = 3 * mirrored + uint32_t(digit[TABLES.mirrorDigit[size_t(c)][size_t(j)]]);
    // Both mirror forms get the smaller index. If a mirror reverses three digits, index 5 (digits
    // 2, 1, 0 from the lowest) becomes 21, and either one yields 5.
    return offset + std::min(feature - offset, mirrored);
}

uint32_t patternChecksum(const uint8_t* bytes, std::size_t size) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

std::vector<uint8_t> patternFile(std::span<const int16_t> values) {
    std::vector<uint8_t> file(PATTERN_FILE_BYTES, 0);
    // A wrong number of weights gives an empty vector.
    if (values.size() != std::size_t(PATTERN_STAGE_WEIGHTS) * PATTERN_STAGES) return {};
    std::copy(MAGIC, MAGIC + 8, file.begin());
    putLe16(&file[8], VERSION);
    putLe16(&file[10], PATTERN_STAGES);
    putLe16(&file[12], PATTERN_FIRST_EMPTIES);
    putLe16(&file[14], PATTERN_STAGE_WIDTH);
    for (std::size_t i = 0; i < values.size(); ++i)
        putLe16(&file[PATTERN_HEADER_BYTES + 2 * i], values[i]);
    // The sum covers the weights alone, so they must be written first; it is stored in bytes 16 to
    // 19, lowest byte first.
    const uint32_t sum =
        patternChecksum(file.data() + PATTERN_HEADER_BYTES, file.size() - PATTERN_HEADER_BYTES);
    for (int i = 0; i < 4; ++i) file[16 + std::size_t(i)] = uint8_t(sum >> (8 * i));
    return file;
}

int setPatternWeights(const uint8_t* bytes, std::size_t size) {
    // The old weights go first, so a refused file leaves none loaded.
    releasePatternWeights();
    // The size is tested first because the reads after it rely on the full length.
    if (size != PATTERN_FILE_BYTES || std::memcmp(bytes, MAGIC, 8) != 0 ||
        le16(bytes + 8) != VERSION || le16(bytes + 10) != PATTERN_STAGES ||
        le16(bytes + 12) != PATTERN_FIRST_EMPTIES || le16(bytes + 14) != PATTERN_STAGE_WIDTH)
        return 0;
    const uint8_t* body = bytes + PATTERN_HEADER_BYTES;
    const uint32_t sum = uint32_t(bytes[16]) | uint32_t(bytes[17]) << 8 |
                         uint32_t(bytes[18]) << 16 | uint32_t(bytes[19]) << 24;
    if (sum != patternChecksum(body, size - PATTERN_HEADER_BYTES)) return 0;
    const std::size_t count = std::size_t(PATTERN_STAGE_WEIGHTS) * PATTERN_STAGES;
    std::unique_ptr<int16_t[]> w(new (std::nothrow) int16_t[count]);
    if (!w) return 0;
    for (std::size_t i = 0; i < count; ++i) w[i] = int16_t(le16(body + 2 * i));
    // Handed over only once filled, so weights never points to a partly read set.
    weights = std::move(w);
    return 1;
}

int loadPatternWeights(const std::filesystem::path& dir) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dir / PATTERN_FILE_NAME, bytes, PATTERN_FILE_BYTES)) {
        // A failed read drops earlier weights too, just as a refused file does.
        releasePatternWeights();
        return 0;
    }
    return setPatternWeights(bytes.data(), bytes.size());
}

void releasePatternWeights() {
    weights.reset();
}

bool patternWeightsLoaded() {
    return weights != nullptr;
}

int patternValue(Bits own, Bits opp) {
    const int empties = 64 - std::popcount(own | opp);
    // There is no null test: callers must have loaded weights.
    const int16_t* w = weights.get() + std::size_t(patternStage(empties)) * PATTERN_STAGE_WEIGHTS;
    // Index g holds symmetric(b, g), built from shared steps instead of eight separate calls.
    // Forms 2 and 5 reuse 4 and 1, so those come first; 6 and 7 are shorter because two mirrorings
    // cancel.
    Bits o[8], p[8];
    const Bits ot = transpose(own), pt = transpose(opp);
    o[0] = own;
    p[0] = opp;
    o[1] = flipVertical(ot);
    p[1] = flipVertical(pt);
    o[4] = mirrorHorizontal(own);
    p[4] = mirrorHorizontal(opp);
    o[2] = flipVertical(o[4]);
    p[2] = flipVertical(p[4]);
    o[3] = mirrorHorizontal(ot);
    p[3] = mirrorHorizontal(pt);
    o[5] = mirrorHorizontal(o[1]);
    p[5] = mirrorHorizontal(p[1]);
    o[6] = flipVertical(own);
    p[6] = flipVertical(opp);
    o[7] = ot;
    p[7] = pt;
    const int mobility = std::popcount(legalMoves(own, opp)) - std::popcount(legalMoves(opp, own));
    return w[0] + w[1] * mobility +
           instanceSum(w, o, p, std::make_index_sequence<PATTERN_INSTANCES>{});
}

}  // namespace kelpo
