/*
 * Draws an analysis for the search through the AnalysisView calls. The window and the balls work
 * for every analysis, while cell, cursor and annotation calls do nothing unless onBoard_ is set.
 * Displays, cursor and indicator are references to the caller's state, so they must outlive this
 * object.
 */
#include "screen/analysis_screen_view.h"

#include "screen/annotation_texts.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/key_cap.h"
#include "screen/text_pool.h"

namespace kelpo {

void AnalysisScreenView::openAnalysisWindow() {
    using L = AnalysisWindowLayout;
    // Closes a window still open, so its handle is not overwritten.
    closeAnalysisWindow();
    window_ = openWindow(s_, L::X1, L::Y1, L::X2, L::Y2, L::FRAME, L::FILL, L::BORDER, L::SHADOW);
    if (!window_) return;  // the key still stops the search; there is just nothing to show
    drawKeyCap(s_, L::KEY_X1, L::KEY_BASE_Y, L::KEY_X2, L::KEY_COLOURS, poolText(Text::EscKey), 1);
    drawText(s_, poolText(Text::StopAnalysis), L::TEXT_X, L::TEXT_Y, 0, 0, -1);
}

void AnalysisScreenView::closeAnalysisWindow() {
    if (window_) closeWindow(s_, std::move(window_));
}

void AnalysisScreenView::activityStep() {
    activityIndicator(s_, indicator_, ActivityOp::Step);
}

void AnalysisScreenView::setDisplayCell(int viewCell, uint8_t content) {
    // Only the main board's stored cell changes; nothing is drawn here.
    if (onBoard_ && viewCell >= 0 && viewCell < 64)
        displays_[0].cells[size_t(viewCell)] = int8_t(content);
}

void AnalysisScreenView::moveCursor(int viewRow, int viewColumn) {
    if (!onBoard_) return;
    // The mask wraps into 0..7, so 8 becomes 0 and -1 becomes 7.
    cursor_.row = int16_t(viewRow & 7);
    cursor_.column = int16_t(viewColumn & 7);
    // The qualifier is needed: a plain moveCursor would find this member instead.
    kelpo::moveCursor(s_, displays_, cursor_);
}

void AnalysisScreenView::annotateSquare(const SquareNote& note, int viewRow, int viewColumn,
                                        int side) {
    if (!onBoard_) return;
    const int colour = side == BLACK ? 0 : 15;
    const NoteTexts t = noteTexts(note);
    // The reply is named as the board's labels name it, in the view.
    const int reply =
        note.reply >= 0 && note.reply < 64 ? viewCell(displays_[0], note.reply) : note.reply;
    kelpo::annotateSquare(s_, t.mark.c_str(), t.value.c_str(), viewRow, viewColumn, colour, reply,
                          showReplies_ != 0);
}

}  // namespace kelpo
