// The four symmetries of the board that leave the opening position unchanged.
#pragma once

#include "board/position.h"

namespace kelpo {

// Stored by number (1..4) in the book, the opening names and the board views.
enum class Symmetry : int { Identity = 1, Transpose = 2, HalfTurn = 3, AntiTranspose = 4 };

// Every symmetry is its own inverse; any other value maps a square to itself.
constexpr Square applySymmetry(int symmetry, Square s) {
    switch (symmetry) {
        case int(Symmetry::Transpose):
            return 8 * (s % 8) + s / 8;
        case int(Symmetry::HalfTurn):
            return 63 - s;
        case int(Symmetry::AntiTranspose):
            return 63 - 8 * (s % 8) - s / 8;
        default:
            return s;
    }
}

constexpr int composeSymmetry(int a, int b) {
    if (a == b) return 1;
    switch (a * b) {
        case 6:
            return 4;
        case 8:
            return 3;
        case 12:
            return 2;
        default:
            return a * b;
    }
}

}  // namespace kelpo
