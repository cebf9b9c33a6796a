/*
 * Pins the board code to small positions worked out by hand, with exact numbers for counts, flags,
 * table entries and values. The tables are built once for the suite, before any position is made,
 * because the routines under test read them. Squares run from 0 at a1 to 63 at h8, eight to a row,
 * so 19 is d3. Legality tests also leave marks in the shared edgeWords, which a test clears before
 * it reads them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/legality.h"
#include "board/move.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "board/tables.h"

namespace kelpo {
namespace {

class BoardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(buildAllTables("/nonexistent"), 1);  // no edge file: every edge value 0
    }
    Position start() {
        Position p{};
        setStartRows(p);
        p.sideToMove = BLACK;
        // Rebuilding comes last: the legal flags it sets depend on both the rows and the side to
        // move.
        rebuildPosition(p);
        return p;
    }
};

TEST_F(BoardTest, StartPositionAndFirstMoves) {
    Position p = start();
    EXPECT_EQ(p.emptyCount, 60);
    EXPECT_EQ(p.discCount[0], 2);
    EXPECT_EQ(p.discCount[1], 2);
    EXPECT_EQ(p.mobility[0], 4);
    EXPECT_EQ(p.mobility[1], 4);
    // The empties list follows squarePriority with the four centre squares left out, so i advances
    // only when k lands on an empty square.
    for (int i = 0, k = 0; k < 64; ++k) {
        int s = squarePriority[k];
        if (s == 27 || s == 28 || s == 35 || s == 36) continue;
        EXPECT_EQ(p.empties[i] & SQUARE_MASK, s);
        ++i;
    }
    Position child{};
    ASSERT_EQ(playSquare(p, child, 19), 1);  // d3
    EXPECT_EQ(child.emptyCount, 59);
    EXPECT_EQ(child.discCount[0], 4);
    EXPECT_EQ(child.discCount[1], 1);
    EXPECT_EQ(child.sideToMove, WHITE);
    // Black placed one disc and turned one, hence 4 against 1. White's three replies are c3, e3
    // and c5, squares 18, 20 and 34.
    EXPECT_EQ(child.mobility[1], 3);
    for (int i = 0; i < child.emptyCount; ++i) {
        int s = child.empties[i] & SQUARE_MASK;
        bool flagged = child.empties[i] & LEGAL_FLAG;
        EXPECT_EQ(flagged, s == 18 || s == 20 || s == 34) << s;
    }
    // The worked evaluation example: every opening move is worth 18 with a zero edge table.
    for (Square s : {19, 26, 37, 44}) {
        Position c{};
        ASSERT_EQ(playSquare(p, c, s), 1);
        // With 59 empties the terms are mobility 10 * (3 - 4) = -10, edges (57 * -10) >> 5 = -18,
        // frontier (14 * 89) >> 5 = 38, corners 0 and discs (3 + 29) >> 2 = 8, which add up to 18.
        // The four openings are mirror images of one another, so they share the value.
        EXPECT_EQ(c.value, 18) << s;
    }
    EXPECT_EQ(playSquare(p, child, 20), 0);  // empty, not flagged
    EXPECT_EQ(playSquare(p, child, 27), 0);  // occupied
}

TEST_F(BoardTest, TableExamples) {
    // The low byte holds black's discs and the high byte white's. Here black is on column 0 and
    // white on column 1, so black may play column 2, bit 0x04. In 0x0101 both colours claim one
    // square and nobody can move.
    EXPECT_EQ(rowMovesBlack[0x0201], 0x04);
    EXPECT_EQ(rowMovesWhite[0x0102], 0x04);
    EXPECT_EQ(rowMovesBlack[0x0101], 0);
    EXPECT_EQ(rowMovesWhite[0x0101], 0);
    // The high byte is the occupied squares, the low byte the discs whose empty neighbours are
    // counted, the square in line included. Bit 1 over an empty row sees columns 0, 1 and 2; in
    // 0xFE01 just column 0 is empty.
    EXPECT_EQ(neighbourCounts[0x0002], 3);
    EXPECT_EQ(neighbourCounts[0xFE01], 1);
    // From column 3 with own discs on columns 0 and 7, two squares lie between on the left and
    // three on the right: 5.
    EXPECT_EQ(gapCounts[3][0x81], 5);
    EXPECT_EQ(gapCounts[0][0x00], 0);
    EXPECT_EQ(gapCounts[7][0x01], 6);
    EXPECT_EQ(gapCounts[0][0x08], 2);
}

TEST_F(BoardTest, LegalityExamplesAndEdgeMarks) {
    Position p = start();
    EXPECT_EQ(testLegal[19](p, BLACK), 1);
    EXPECT_EQ(testLegal[20](p, BLACK), 0);
    EXPECT_EQ(testLegal[20](p, WHITE), 1);

    Position q{};
    setSquareContent(q, 24, BLACK);  // a4
    for (int s = 25; s <= 30; ++s) setSquareContent(q, s, WHITE);
    EXPECT_EQ(testLegal[31](q, BLACK), 1);
    // Marks are added to what is already there, so the word is cleared to see those of one call.
    edgeWords = {};
    EXPECT_EQ(testLegal[31](q, BLACK), 1);
    // A legal square on an edge sets its bit in both bytes of that edge's word. Square 31 is row 3
    // of the right edge, so both bits are shifted by 3.
    EXPECT_EQ(edgeWords.right, 0x0101 << 3);
    EXPECT_EQ(edgeWords.top | edgeWords.bottom | edgeWords.left, 0);

    Position d{};  // a white diagonal to h8 with nothing behind it
    // The run reaches the board's edge without a black disc to close it, so a1 is illegal and
    // leaves no mark. With h8 black it is legal, and as a corner it marks two edges.
    for (int s : {9, 18, 27, 36, 45, 54, 63}) setSquareContent(d, s, WHITE);
    edgeWords = {};
    EXPECT_EQ(testLegal[0](d, BLACK), 0);
    EXPECT_EQ(edgeWords.top | edgeWords.left, 0);
    setSquareContent(d, 63, BLACK);
    EXPECT_EQ(testLegal[0](d, BLACK), 1);
    EXPECT_EQ(edgeWords.top, 0x0101);
    EXPECT_EQ(edgeWords.left, 0x0101);
}

TEST_F(BoardTest, CountFlipsExamples) {
    Position p{};
    for (int s = 1; s < 64; ++s) setSquareContent(p, s, WHITE);
    setSquareContent(p, 1, BLACK);
    setSquareContent(p, 9, BLACK);
    EXPECT_EQ(countFlips[0](p.rows, BLACK), 0);
    // White's nearest discs are c1 behind b1 and c3 behind b2, one square between in each case; a2
    // is adjacent and adds 0.
    EXPECT_EQ(countFlips[0](p.rows, WHITE), 2);
    Position q{};
    for (int s = 0; s < 64; ++s) setSquareContent(q, s, WHITE);
    setSquareContent(q, 27, EMPTY);
    setSquareContent(q, 3, BLACK);
    EXPECT_EQ(countFlips[27](q.rows, BLACK), 2);
}

TEST_F(BoardTest, FlipsTurnDiscsAndLeaveIllegalBoardsAlone) {
    Position p = start();
    uint8_t rows[16];
    std::memcpy(rows, p.rows, 16);
    EXPECT_EQ(flipDiscs[19](rows, BLACK), 1);
    EXPECT_EQ(rows[6] & 0x08, 0x08);  // d4 black
    EXPECT_EQ(rows[7] & 0x08, 0);
    std::memcpy(rows, p.rows, 16);
    EXPECT_EQ(flipDiscs[20](rows, BLACK), 0);
    EXPECT_EQ(std::memcmp(rows, p.rows, 16), 0);
}

TEST_F(BoardTest, RecountRefusesBoardsWithFewerThanFourDiscs) {
    struct Guarded {
        // One disc leaves 63 empty squares, more than the 60 of a start position. The pattern
        // behind the position shows any write past its end.
        Position p;
        uint8_t after[16];
    } g{};
    std::memset(g.after, 0xAB, sizeof g.after);
    setSquareContent(g.p, 0, BLACK);
    g.p.move = 77;
    g.p.value = 1234;
    EXPECT_EQ(recountPosition(g.p), 0);
    EXPECT_EQ(g.p.emptyCount, 63);
    EXPECT_EQ(g.p.move, 77);
    EXPECT_EQ(g.p.value, 1234);
    for (uint8_t b : g.after) EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(markLegalMoves(g.p, WHITE), 0);
    EXPECT_EQ(g.p.move, 77);
}

TEST_F(BoardTest, SquareContentOfBothBits) {
    Position p{};
    setSquareContent(p, 5, 3);
    EXPECT_EQ(squareContent(p, 5), 3);
}

TEST_F(BoardTest, ResetAndReplay) {
    auto stack = std::make_unique<PositionStack>();
    MoveList moves;
    (*stack)[200].rows[3] = 0xFF;
    resetGameState(*stack, moves);
    for (int i = 1; i < STACK_SIZE; ++i)
        for (uint8_t b : (*stack)[i].rows) ASSERT_EQ(b, 0);
    for (int16_t m : moves) EXPECT_EQ(m, -1);
    rebuildPosition((*stack)[0]);
    // 99 is no square, so an unchanged value proves that a replay of no moves leaves last alone.
    int last = 99;
    EXPECT_EQ(replayMoves(*stack, moves, 0, last), 0);
    EXPECT_EQ(last, 99);
    moves[0] = 37;  // f5
    moves[1] = 43;  // d6
    moves[2] = 0;   // a1: illegal
    // The replay stops at the illegal third move and reports the two that were played, with last
    // at d6.
    EXPECT_EQ(replayMoves(*stack, moves, 0, last), 2);
    EXPECT_EQ(last, 43);
}

TEST(Symmetry, MapsAndComposes) {
    EXPECT_EQ(applySymmetry(int(Symmetry::Transpose), 26), 19);      // c4 -> d3
    EXPECT_EQ(applySymmetry(int(Symmetry::HalfTurn), 19), 44);       // d3 -> e6
    EXPECT_EQ(applySymmetry(int(Symmetry::AntiTranspose), 19), 37);  // d3 -> f5
    // A code outside 1 to 4 leaves the square where it is. The loops below fix the order of
    // composition: b is applied first, then a.
    EXPECT_EQ(applySymmetry(7, 19), 19);
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int s = 0; s < 64; ++s)
                EXPECT_EQ(applySymmetry(composeSymmetry(a, b), s),
                          applySymmetry(a, applySymmetry(b, s)));
}

}  // namespace
}  // namespace kelpo
