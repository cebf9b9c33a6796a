// A deliberately plain statement of the rules and the evaluation, square by square and table by
// table, against which the fast board code is checked.
#pragma once

#include <cstdint>
#include <cstring>

#include "board/position.h"
#include "board/tables.h"

namespace kelpo::ref {

// Direction d pairs DR[d] with DC[d], clockwise from straight up; d = 3 is down and right, a step
// of 9 squares.
constexpr int DR[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int DC[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Each row is two bytes, black's and then white's. The result is 0 for empty, 1 for black, 2 for
// white and 3 when both bits are set, so colour ^ 3 is the other colour.
inline int cell(const uint8_t* rows, int s) {
    int r = s / 8, c = s % 8;
    return ((rows[2 * r] >> c) & 1) + 2 * ((rows[2 * r + 1] >> c) & 1);
}
// Both bits are cleared before they are set, so the old content of the square does not matter.
inline void setCell(uint8_t* rows, int s, int v) {
    int r = s / 8, c = s % 8;
    rows[2 * r] = uint8_t((rows[2 * r] & ~(1 << c)) | ((v & 1) << c));
    rows[2 * r + 1] = uint8_t((rows[2 * r + 1] & ~(1 << c)) | (((v >> 1) & 1) << c));
}

// Discs captured in one direction (0 when none).
inline int runLength(const uint8_t* rows, int s, int colour, int d) {
    int r = s / 8 + DR[d], c = s % 8 + DC[d], n = 0;
    while (r >= 0 && r < 8 && c >= 0 && c < 8 && cell(rows, 8 * r + c) == (colour ^ 3)) {
        ++n;
        r += DR[d];
        c += DC[d];
    }
    // A run that leaves the board has no disc to close it and captures nothing. The bounds are
    // tested before the cell is read again.
    if (n == 0 || r < 0 || r > 7 || c < 0 || c > 7) return 0;
    return cell(rows, 8 * r + c) == colour ? n : 0;
}

inline bool legal(const uint8_t* rows, int s, int colour) {
    if (cell(rows, s) != 0) return false;
    for (int d = 0; d < 8; ++d)
        if (runLength(rows, s, colour, d)) return true;
    return false;
}

// Turns the captured discs but does not place one on s; the caller does that. An illegal square
// gives 0 and leaves the rows unchanged.
inline int flip(uint8_t* rows, int s, int colour) {
    int total = 0;
    int lens[8];
    for (int d = 0; d < 8; ++d) lens[d] = runLength(rows, s, colour, d);
    for (int d = 0; d < 8; ++d)
        for (int k = 1; k <= lens[d]; ++k) setCell(rows, s + k * (8 * DR[d] + DC[d]), colour);
    for (int d = 0; d < 8; ++d) total += lens[d];
    return total;
}

// Squares between s and the nearest own disc along each ray, whatever lies between.
inline int lastCount(const uint8_t* rows, int s, int colour) {
    // A ray without an own disc adds nothing. Empty squares on the way are counted like discs, so
    // the sum equals the flips only when s is the last empty square.
    int total = 0;
    for (int d = 0; d < 8; ++d) {
        int r = s / 8 + DR[d], c = s % 8 + DC[d], n = 0;
        while (r >= 0 && r < 8 && c >= 0 && c < 8) {
            if (cell(rows, 8 * r + c) == colour) {
                total += n;
                break;
            }
            ++n;
            r += DR[d];
            c += DC[d];
        }
    }
    return total;
}

// In each word the high byte belongs to the player who just moved and the low byte to the
// opponent. Both bits on one square mean that it is empty and legal for the opponent.
struct Edges {
    uint16_t top, bottom, left, right;
};

// A corner belongs to two edges: square 0 sets 0x0101 in top and in left. An inner square changes
// nothing.
inline void markEdge(Edges& e, int s) {
    int r = s / 8, c = s % 8;
    if (r == 0) e.top |= uint16_t(0x0101 << c);
    if (r == 7) e.bottom |= uint16_t(0x0101 << c);
    if (c == 0) e.left |= uint16_t(0x0101 << r);
    if (c == 7) e.right |= uint16_t(0x0101 << r);
}

// The make-move routine with evaluation, step by step, using the precomputed tables.
inline void makeMoveEvaluated(const Position& parent, Position& child, int index, bool evaluate) {
    // The top bit of an entry is the legal flag for the parent's side to move and must go before
    // the number is used as a square.
    const int s = parent.empties[index] & 0x7F;
    const int mover = parent.sideToMove, opp = mover ^ 3;
    std::memcpy(child.rows, parent.rows, 16);
    child.emptyCount = uint8_t(parent.emptyCount - 1);
    child.discCount[0] = parent.discCount[0];
    child.discCount[1] = parent.discCount[1];
    child.sideToMove = uint8_t(opp);
    const int f = flip(child.rows, s, mover);
    child.discCount[opp - 1] = uint8_t(child.discCount[opp - 1] - f);
    child.discCount[mover - 1] = uint8_t(child.discCount[mover - 1] + f + 1);
    setCell(child.rows, s, mover);

    const uint8_t* R = child.rows;
    Edges e{};
    auto byteOf = [&](int row, int colour) { return R[2 * row + colour - 1]; };
    e.top = uint16_t(byteOf(0, mover) << 8 | byteOf(0, opp));
    e.bottom = uint16_t(byteOf(7, mover) << 8 | byteOf(7, opp));
    for (int r = 0; r < 8; ++r) {
        if (cell(R, 8 * r) == mover) e.left |= uint16_t(0x100 << r);
        if (cell(R, 8 * r) == opp) e.left |= uint16_t(1 << r);
        if (cell(R, 8 * r + 7) == mover) e.right |= uint16_t(0x100 << r);
        if (cell(R, 8 * r + 7) == opp) e.right |= uint16_t(1 << r);
    }

    int n = 0;
    // The order of the list is kept and the played square's gap closed. Flags are dropped, as they
    // were the mover's and the opponent is next.
    for (int i = 0; i < parent.emptyCount; ++i)
        if (i != index) child.empties[n++] = parent.empties[i] & 0x7F;
    int count = 0;
    for (int i = n - 1; i >= 0; --i) {
        int sq = child.empties[i] & 0x7F;
        if (legal(R, sq, opp)) {
            child.empties[i] = uint8_t(sq | 0x80);
            ++count;
            markEdge(e, sq);
        } else {
            child.empties[i] = uint8_t(sq);
        }
    }
    // The mover's own entry in the child is not written. The comparison with the fast code is byte
    // for byte, so fields left alone matter as much as those that are set.
    child.mobility[opp - 1] = uint8_t(count);
    if (!evaluate) return;

    // The value, term by term, in 16-bit arithmetic with 8-bit wrap-arounds.
    const int nn = child.emptyCount;
    // The difference is taken in 8 bits and read as signed: 3 replies after a mobility of 4 give
    // 255, read as -1. With 59 empties the factor is 169 >> 4 = 10.
    int16_t value =
        int16_t(((228 - nn) >> 4) * int8_t(uint8_t(count - parent.mobility[mover - 1])));
    int E =
        edgeValues[e.top] + edgeValues[e.left] + edgeValues[e.right] + edgeValues[e.bottom] - 10;
    // The shift rounds down, not towards zero: with 59 empties and E = -10, -570 >> 5 is -18. A
    // division would give -17.
    value = int16_t(value + (((nn - 2) * E) >> 5));
    if (nn >= 11) {
        // For empty squares in row r these are the rows whose discs count as neighbours, with -1
        // as filler. Discs on rows 0 and 7 are matched with their own row alone, so the table is
        // not simply r - 1 to r + 1.
        static const int hoodRows[8][3] = {{0, 1, -1}, {1, 2, -1}, {1, 2, 3},  {2, 3, 4},
                                           {3, 4, 5},  {4, 5, 6},  {5, 6, -1}, {6, 7, -1}};
        uint8_t A = 0;
        for (int r = 0; r < 8; ++r) {
            uint8_t O = uint8_t(R[2 * r] | R[2 * r + 1]);
            for (int k = 0; k < 3; ++k) {
                int rr = hoodRows[r][k];
                if (rr < 0) continue;
                // The sum is black's minus white's and may wrap at 8 bits. An empty square counts
                // once for each disc beside it.
                A = uint8_t(A + neighbourCounts[O << 8 | R[2 * rr]] -
                            neighbourCounts[O << 8 | R[2 * rr + 1]]);
            }
        }
        // The three sums are black minus white and change sign when black is next, so a term is
        // positive when the player who just moved has more.
        if (opp == BLACK) A = uint8_t(-A);
        value = int16_t(value + ((int8_t(A) * (nn + 30)) >> 5));
        uint8_t X = 0;
        const int corners[4][2] = {{0, 9}, {7, 14}, {56, 49}, {63, 54}};
        for (auto& cx : corners) {
            // A disc diagonally next to a corner counts only while that corner is empty.
            if (cell(R, cx[0]) != 0) continue;
            if (cell(R, cx[1]) == BLACK) X = uint8_t(X + 2);
            if (cell(R, cx[1]) == WHITE) X = uint8_t(X - 2);
        }
        if (opp == BLACK) X = uint8_t(-X);
        value = int16_t(value + ((int8_t(X) * (nn + 8)) >> 2));
        // Equal counts must skip this: with d = 0 the second branch would give (0 - 29) >> 2 = -8
        // at 59 empties. Otherwise h pushes the result away from zero, so a lead of 3 gives (3 +
        // 29) >> 2 = 8.
        if (child.discCount[0] != child.discCount[1]) {
            uint8_t D = uint8_t(child.discCount[0] - child.discCount[1]);
            if (opp == BLACK) D = uint8_t(-D);
            int h = nn >> 1;
            int d = int8_t(D);
            value = int16_t(value + (d > 0 ? (d + h) >> 2 : (d - h) >> 2));
        }
    }
    child.value = value;
}

}  // namespace kelpo::ref
