/*
 * Writes book scores on the main board, in the place annotateSquare uses for the reply, and lets
 * the book set what a cell is recorded as showing. Squares outside 0..63 are ignored.
 */
#include "screen/book_screen_view.h"

#include "screen/annotation_texts.h"
#include "screen/font.h"

namespace kelpo {

void BookScreenView::drawBookScore(Square square, int side, int score) {
    if (square < 0 || square > 63) return;
    const std::string shown = bookScoreText(score);
    const int v = viewCell(main_, square);
    const int16_t colour = main_.colours[size_t(side == WHITE ? WHITE : BLACK)];
    drawText(s_, shown.c_str(), int16_t(44 * (v % 8) + 136), int16_t(44 * (v / 8) + 35), 2, colour,
             36 * 16 + 2);
}

void BookScreenView::setCell(Square square, uint8_t content) {
    if (square < 0 || square > 63) return;
    // Nothing is painted here; the next drawDiscs compares with this value. A content of 255
    // becomes -1, the stale mark.
    main_.cells[size_t(viewCell(main_, square))] = int8_t(content);
}

}  // namespace kelpo
