// The database's opening filter as the book sees openings: a game passes when its first moves
// reach the board's opening node, under any symmetry and across the seed's transpositions.
#pragma once

#include "archive/game_database.h"
#include "book/opening_names.h"

namespace kelpo {

class BookOpeningFilter final : public OpeningFilter {
  public:
    void prepare(std::span<const int16_t> boardMoves) override;
    bool matches(std::span<const uint8_t> gameMoves) override;

  private:
    OpeningTree tree_{};
    int target_ = 0;
    int length_ = 0;
};

}  // namespace kelpo
