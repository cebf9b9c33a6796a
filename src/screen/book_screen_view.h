// The book's opinion drawn on the main board: each answer's score over its square.
#pragma once

#include "book/book_lookup.h"
#include "screen/board_display.h"

namespace kelpo {

class BookScreenView final : public BookView {
  public:
    BookScreenView(Screen& s, BoardDisplay& main) : s_(s), main_(main) {}
    void drawBookScore(Square square, int side, int score) override;
    void setCell(Square square, uint8_t content) override;

  private:
    Screen& s_;
    BoardDisplay& main_;
};

}  // namespace kelpo
