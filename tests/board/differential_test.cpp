// The fast board code against the plain reference, on positions from many random games: every
// child of every game position is made by both and compared byte for byte (its legal flags are
// the legality of every empty square), and at the game positions themselves every empty square
// is tested, flipped and counted for both colours.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "board/bitboard.h"
#include "board/legality.h"
#include "board/move.h"
#include "board/position_helpers.h"
#include "board/square_flips.h"
#include "board/tables.h"
#include "reference.h"

namespace kelpo {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int POSITIONS = 60000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int POSITIONS = 60000;
#else
constexpr int POSITIONS = 1000000;
#endif
#else
constexpr int POSITIONS = 1000000;
#endif

// Random edge values, so that the edge term is exercised with every sign.
void randomEdgeTable(std::mt19937& rng) {
    std::vector<uint8_t> bytes(65536);
    for (auto& b : bytes) b = uint8_t(rng());
    ASSERT_EQ(setEdgeValues(bytes.data(), bytes.size()), 1);
}

bool samePosition(const Position& a, const Position& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(BoardDifferential, RandomGamesAgreeWithTheReference) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    std::mt19937 rng(20261222);
    randomEdgeTable(rng);
    int positions = 0;
    while (positions < POSITIONS) {
        Position p{};
        setStartRows(p);
        p.sideToMove = BLACK;
        rebuildPosition(p);
        // A stale mobility of the side to move changes the children's values: vary it.
        for (int ply = 0; ply < 70 && positions < POSITIONS; ++ply) {
            const int side = p.sideToMove;
            for (int i = 0; i < p.emptyCount; ++i) {
                const int s = p.empties[i] & SQUARE_MASK;
                for (int colour : {BLACK, WHITE}) {
                    ASSERT_EQ(testLegal[s](p, colour), ref::legal(p.rows, s, colour) ? 1 : 0);
                    ASSERT_EQ(countFlips[s](p.rows, colour), ref::lastCount(p.rows, s, colour));
                    uint8_t fast[16], slow[16];
                    std::memcpy(fast, p.rows, 16);
                    std::memcpy(slow, p.rows, 16);
                    ASSERT_EQ(flipDiscs[s](fast, colour), ref::flip(slow, s, colour));
                    ASSERT_EQ(std::memcmp(fast, slow, 16), 0);
                }
                ASSERT_EQ(bool(p.empties[i] & LEGAL_FLAG), ref::legal(p.rows, s, side));
            }
            std::vector<int> moves;
            for (int i = 0; i < p.emptyCount; ++i)
                if (p.empties[i] & LEGAL_FLAG) moves.push_back(i);
            if (moves.empty()) {
                p.sideToMove = uint8_t(opponent(side));
                if (markLegalMoves(p, p.sideToMove) == 0) break;
                continue;
            }
            if (rng() % 8 == 0) p.mobility[side - 1] = uint8_t(rng());
            for (int i : moves) {
                Position fast, slow;
                std::memset(&fast, 0x5A, sizeof fast);
                std::memcpy(&slow, &fast, sizeof fast);
                makeMoveEvaluated(p, fast, i);
                ref::makeMoveEvaluated(p, slow, i, true);
                ASSERT_TRUE(samePosition(fast, slow)) << "ply " << ply << " index " << i;
                makeMove(p, fast, i);
                ref::makeMoveEvaluated(p, slow, i, false);
                ASSERT_TRUE(samePosition(fast, slow));
                ++positions;
            }
            Position next;
            makeMoveEvaluated(p, next, moves[rng() % moves.size()]);
            p = next;
        }
    }
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
}

// The frontier sum wraps at 8 bits: a board with many discs beside empty squares.
TEST(BoardDifferential, FrontierWrapsAtEightBits) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    Position p{};
    // Black on every other square of rows 1..6, white nowhere near: a large frontier for black.
    for (int s = 8; s < 56; ++s)
        if ((s / 8 + s % 8) % 2 == 0) setSquareContent(p, s, BLACK);
    setSquareContent(p, 9, WHITE);
    setSquareContent(p, 18, BLACK);
    setSquareContent(p, 17, EMPTY);
    p.sideToMove = WHITE;
    rebuildPosition(p);
    int checked = 0;
    for (int i = 0; i < p.emptyCount; ++i) {
        if (!(p.empties[i] & LEGAL_FLAG)) continue;
        Position fast{}, slow{};
        makeMoveEvaluated(p, fast, i);
        ref::makeMoveEvaluated(p, slow, i, true);
        EXPECT_EQ(fast.value, slow.value);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kelpo

namespace kelpo {
namespace {

// The vector form of the legal-move generator (where the build has one) against the scalar form.
TEST(BoardDifferential, LegalMoveFormsAgree) {
    std::mt19937_64 rng(99);
    for (int i = 0; i < 200000; ++i) {
        const Bits a = rng(), b = rng();
        const Bits occupied = i % 3 == 0 ? a & b : i % 3 == 1 ? a : a | b;  // sparse to dense
        const Bits own = occupied & rng();
        const Bits opp = occupied & ~own;
        ASSERT_EQ(legalMoves(own, opp), legalMovesPlain(own, opp));
    }
}

}  // namespace
}  // namespace kelpo

namespace kelpo {
namespace {

// The per-square flip routines of the searches (vector or scalar) against the plain ray walk.
TEST(BoardDifferential, FlipFormsAgree) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const Bits a = rng(), b = rng();
        const Bits occupied = i % 3 == 0 ? a & b : i % 3 == 1 ? a : a | b;
        const Bits own = occupied & rng();
        const Bits opp = occupied & ~own;
        for (Bits empty = ~occupied; empty; empty &= empty - 1) {
            const int s = std::countr_zero(empty);
            ASSERT_EQ(detail::solverFlips(s, own, opp), flipsFor(s, own, opp)) << i << " " << s;
            const Bits full = ~squareBit(s) & occupied;  // own and opp fill the rest
            ASSERT_EQ(detail::lastCount(s, own & full), lastFlipCount(s, own & full)) << i;
            // Both colours' counts on the board filled but for s.
            const Bits mine = rng() & ~squareBit(s), theirs = ~mine & ~squareBit(s);
            ASSERT_EQ(detail::lastCounts(s, mine),
                      unsigned(lastFlipCount(s, mine) | lastFlipCount(s, theirs) << 8))
                << i << " " << s;
        }
    }
}

}  // namespace
}  // namespace kelpo
