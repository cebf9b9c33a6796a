/*
 * Checks the pattern evaluation against a slow second reading of the same weight file. Random
 * games supply positions; for each, the weights are picked straight out of the file's bytes,
 * summed, and compared with patternValue, which must also be the same for the turned and mirrored
 * boards. A last test damages copies of the file and expects the loader to refuse them. Loaded
 * weights are state shared by the whole process, so the order of good and bad loads matters there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "board/bitboard.h"
#include "board/pattern_eval.h"
#include "board/square_flips.h"

namespace kelpo {
namespace {

namespace fs = std::filesystem;

const fs::path SHIPPED = fs::path(KELPO_SOURCE_DIR) / "data" / "patterns";

// A file that cannot be opened gives an empty vector, which is why the callers check the size
// before they index into it.
std::vector<uint8_t> shippedBytes() {
    std::ifstream in(SHIPPED / PATTERN_FILE_NAME, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Positions of random games, every side to move that has a move.
std::vector<std::pair<Bits, Bits>> randomPositions(int games) {
    // The fixed seed gives the same positions on every run, so a failure can be repeated.
    std::mt19937 rng(24);
    std::vector<std::pair<Bits, Bits>> out;
    for (int g = 0; g < games; ++g) {
        Bits own = 0x0000000810000000ull, opp = 0x0000001008000000ull;
        for (;;) {
            Bits moves = legalMoves(own, opp);
            if (!moves) {
                // No move means a pass: the sides change places, and the game ends when the other
                // side cannot move either. Positions without a move are therefore not collected.
                std::swap(own, opp);
                moves = legalMoves(own, opp);
                if (!moves) break;
            }
            out.emplace_back(own, opp);
            // Clearing the lowest set bit k times leaves the chosen move lowest. k is at most the
            // number of moves less one, so a bit always remains.
            for (int k = int(rng() % unsigned(std::popcount(moves))); k > 0; --k)
                moves &= moves - 1;
            const int s = std::countr_zero(moves);
            const Bits f = detail::solverFlips(s, own, opp);
            // The mover's new discs are worked out before own is overwritten, and the two sides
            // then change places for the next turn.
            const Bits mine = own | f | squareBit(s);
            own = opp & ~f;
            opp = mine;
        }
    }
    return out;
}

TEST(PatternEval, SymmetriesMoveSquaresAsTheBoardTurns) {
    // (row, column) -> where each symmetry takes it: turns by a quarter, then their mirrors.
    const auto to = [](int g, int r, int c) {
        int rr = r, cc = c;
        // A quarter turn takes (r, c) to (7 - c, r), so t must keep the old row. For square 0,
        // symmetry 1 gives (7, 0), square 56, and symmetry 5 mirrors that to 63.
        for (int k = 0; k < (g & 3); ++k) {
            const int t = rr;
            rr = 7 - cc;
            cc = t;
        }
        if (g & 4) cc = 7 - cc;
        return 8 * rr + cc;
    };
    for (int g = 0; g < 8; ++g)
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ(symmetricBoard(squareBit(s), g), squareBit(to(g, s / 8, s % 8)))
                << "symmetry " << g << " square " << s;
}

TEST(PatternEval, ShippedWeightsGiveTheTrainersSumsAndIgnoreSymmetry) {
    const std::vector<uint8_t> bytes = shippedBytes();
    ASSERT_EQ(bytes.size(), PATTERN_FILE_BYTES);
    ASSERT_EQ(loadPatternWeights(SHIPPED), 1);
    ASSERT_TRUE(patternWeightsLoaded());
    const auto weight = [&](int stage, uint32_t k) {
        const std::size_t at =
            PATTERN_HEADER_BYTES + 2 * (std::size_t(stage) * PATTERN_STAGE_WEIGHTS + k);
        // Weights are signed 16-bit numbers, low byte first. The bytes 0xFF 0xFF make 65535, which
        // the cast turns into -1.
        return int(int16_t(uint16_t(bytes[at] | bytes[at + 1] << 8)));
    };
    PatternFeatures f;
    for (const auto& [own, opp] : randomPositions(40)) {
        // The trainer's reading, square by square, against the fast one.
        const int stage = patternStage(64 - std::popcount(own | opp));
        // Weight 0 of a stage is added as it is and weight 1 is multiplied by the difference in
        // legal moves; the pattern weights follow in the loop.
        int sum = weight(stage, 0) + weight(stage, 1) * (std::popcount(legalMoves(own, opp)) -
                                                         std::popcount(legalMoves(opp, own)));
        patternFeatures(own, opp, f);
        for (uint32_t x : f) {
            sum += weight(stage, x);
            // A pattern and its canonical form must carry the same weight, otherwise a mirrored
            // board would get another value.
            EXPECT_EQ(weight(stage, x), weight(stage, patternCanonical(x)));
        }
        const int v = patternValue(own, opp);
        ASSERT_EQ(v, sum);
        for (int g = 1; g < 8; ++g)
            ASSERT_EQ(patternValue(symmetricBoard(own, g), symmetricBoard(opp, g)), v);
    }
}

TEST(PatternEval, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = shippedBytes();
    ASSERT_EQ(good.size(), PATTERN_FILE_BYTES);
    const fs::path dir = fs::path(testing::TempDir()) / "pattern_eval_test";
    fs::create_directories(dir);
    struct Case {
        const char* what;
        std::size_t keep;  // bytes kept
        std::size_t flip;  // a byte changed, or none
        bool extra;        // a byte added
    };
    const Case cases[] = {
        {"empty", 0, SIZE_MAX, false},
        {"cut short", PATTERN_FILE_BYTES - 1, SIZE_MAX, false},
        {"a byte too many", PATTERN_FILE_BYTES, SIZE_MAX, true},
        {"another stage layout", PATTERN_FILE_BYTES, 10, false},
        {"a weight changed", PATTERN_FILE_BYTES, PATTERN_FILE_BYTES / 2, false},
        {"the magic changed", PATTERN_FILE_BYTES, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
        // One flipped bit leaves the length right, so the size alone cannot give these files away;
        // the contents have to be checked.
        if (c.flip != SIZE_MAX) b[c.flip] ^= 1;
        if (c.extra) b.push_back(0);
        {
            // The inner block closes the stream, so the bytes are on their way to the file system
            // before the loader opens it.
            std::ofstream out(dir / PATTERN_FILE_NAME, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        }
        // Good weights are loaded first, so the check below shows that a refused file also drops
        // the weights already in use.
        ASSERT_EQ(loadPatternWeights(SHIPPED), 1);
        EXPECT_EQ(loadPatternWeights(dir), 0) << c.what;
        EXPECT_FALSE(patternWeightsLoaded()) << c.what;
    }
    fs::remove(dir / PATTERN_FILE_NAME);
    EXPECT_EQ(loadPatternWeights(dir), 0);  // missing
    // Opening a folder for reading can succeed on some systems, so the failure may show up only
    // when reading.
    fs::create_directory(dir / PATTERN_FILE_NAME);
    EXPECT_EQ(loadPatternWeights(dir), 0);  // a folder in its place
    EXPECT_FALSE(patternWeightsLoaded());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kelpo
