// The seed tree every book starts with: the four first moves share one set of answers, and
// the chains below join the transpositions of the main lines. Entry i is record i + 1.
#pragma once

#include <array>
#include <cstdint>

namespace kelpo {

struct SeedNode {
    int16_t move, symmetry;
    uint16_t nextSibling, firstChild;
};

inline constexpr std::array<SeedNode, 50> BOOK_SEED = {{
    {19, 1, 2, 5},   {26, 2, 3, 5},   {44, 3, 4, 5},  {37, 4, 0, 5},  {18, 1, 6, 15},
    {34, 1, 7, 8},   {20, 1, 0, 20},  {44, 1, 12, 9}, {37, 1, 0, 10}, {45, 1, 0, 11},
    {20, 1, 0, 0},   {45, 1, 23, 13}, {37, 1, 0, 14}, {44, 1, 0, 11}, {26, 1, 0, 16},
    {20, 2, 17, 18}, {34, 1, 0, 18},  {43, 1, 0, 19}, {29, 1, 0, 0},  {29, 1, 0, 21},
    {18, 1, 0, 22},  {26, 2, 0, 19},  {43, 1, 0, 24}, {20, 1, 0, 25}, {29, 1, 0, 26},
    {42, 1, 0, 27},  {37, 1, 0, 28},  {18, 1, 0, 29}, {26, 1, 0, 30}, {33, 1, 0, 31},
    {25, 1, 0, 32},  {41, 1, 37, 33}, {44, 1, 0, 34}, {21, 1, 0, 35}, {32, 1, 0, 36},
    {40, 1, 0, 0},   {21, 1, 41, 38}, {44, 1, 0, 39}, {41, 1, 0, 40}, {32, 1, 0, 36},
    {32, 1, 0, 42},  {44, 1, 47, 43}, {21, 1, 0, 44}, {16, 1, 0, 45}, {41, 1, 0, 46},
    {50, 1, 0, 0},   {16, 1, 0, 48},  {41, 1, 0, 49}, {44, 1, 0, 50}, {21, 1, 0, 46},
}};

}  // namespace kelpo
