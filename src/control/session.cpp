#include "control/session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/symmetry.h"
#include "devices/speaker_sounds.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/pcx.h"
#include "screen/zone_tables.h"

namespace kelpo {

void ScreenClockView::fillRect(int x1, int y1, int x2, int y2, int colour) {
    kelpo::fillRect(s_, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(colour));
}
void ScreenClockView::hidePointer() {
    hideMouse(s_);
}
void ScreenClockView::showPointer() {
    showMouse(s_);
}

Session::Session(const Platform& machine)
    : platform(machine),
      screen(Screen::fromPlatform(machine)),
      clockView(screen),
      clocks(ClockDevices{machine.ticks, machine.keyboard, machine.mouse, machine.speaker,
                          &clockView, &control.soundEnabled}),
      zones(mainZones.data()) {}

void Session::tune(int n) {
    if (control.soundEnabled) playTune(platform.speaker, n);
}

Square Session::cursorSquare() const {
    return applySymmetry(orientation(), control.cursor.row * 8 + control.cursor.column);
}

void Session::cursorToSquare(Square s) {
    const int v = applySymmetry(orientation(), s);
    control.cursor.row = int16_t(v / 8);
    control.cursor.column = int16_t(v % 8);
}

ClockTimes clockTimesOf(const GameClocks& clocks) {
    ClockTimes t;
    for (int c = 1; c <= 2; ++c) {
        t.limit[size_t(c - 1)] = clocks.clockLimit(c);
        t.remaining[size_t(c - 1)] = clocks.clockRemaining(c);
    }
    return t;
}

void setClockTimes(GameClocks& clocks, const ClockTimes& times) {
    clocks.setClockLimit(1, times.limit[0]);
    clocks.setClockLimit(2, times.limit[1]);
    clocks.setClockRemaining(1, times.remaining[0]);
    clocks.setClockRemaining(2, times.remaining[1]);
}

}  // namespace kelpo

namespace kelpo {

void MainBoardAnalysisView::openAnalysisWindow() {
    using L = AnalysisWindowLayout;
    Screen& sc = s_.screen;
    window_ = openWindow(sc, L::X1, L::Y1, L::X2, L::Y2, L::FRAME, L::BORDER, L::FILL, L::SHADOW);
    if (!window_) return;
    hideMouse(sc);
    fillRect(sc, L::KEY_X1, L::KEY_BASE_Y - 18, L::KEY_X2, L::KEY_BASE_Y, 0);
    fillRect(sc, L::KEY_X1 + 1, L::KEY_BASE_Y - 17, L::KEY_X2 - 1, L::KEY_BASE_Y - 1,
             int16_t(L::KEY_COLOURS & 0xFF));
    fillRect(sc, L::KEY_X1 + 6, L::KEY_BASE_Y - 16, L::KEY_X2 - 6, L::KEY_BASE_Y - 6,
             int16_t(L::KEY_COLOURS >> 8));
    drawText(sc, L::KEY_LABEL, int16_t((L::KEY_X1 + L::KEY_X2) / 2), L::KEY_BASE_Y - 8, 1, 0, -1);
    drawText(sc, L::TEXT, L::TEXT_X, L::TEXT_Y, 0, 0, -1);
    showMouse(sc);
}

void MainBoardAnalysisView::closeAnalysisWindow() {
    closeWindow(s_.screen, std::move(window_));
}

void MainBoardAnalysisView::activityStep() {
    s_.activityStep();
}

int MainBoardAnalysisView::orientation() const {
    return s_.orientation();
}

void MainBoardAnalysisView::setDisplayCell(int viewCell, uint8_t content) {
    if (viewCell >= 0 && viewCell < 64)
        s_.boards.boards[0].cells[size_t(viewCell)] = int8_t(content);
}

void MainBoardAnalysisView::moveCursor(int viewRow, int viewColumn) {
    s_.control.cursor.row = int16_t(viewRow & 7);
    s_.control.cursor.column = int16_t(viewColumn & 7);
    drawBoardCursor(s_.screen, s_.boards, viewRow & 7, viewColumn & 7);
}

void MainBoardAnalysisView::annotateSquare(const char* mark, const char* value, int viewRow,
                                           int viewColumn, int colour, int reply) {
    Screen& sc = s_.screen;
    const int x = 44 * viewColumn, y = 44 * viewRow;
    hideMouse(sc);
    if (s_.control.showReplies) {
        char text[8] = " ";
        if (reply == -1) {
            std::snprintf(text, sizeof text, "pass");
        } else if (reply >= 0 && reply < 64) {
            const char r[8] = {
                char(0xDF), char(0x89), char(0x89), char('a' + reply % 8), char('1' + reply / 8),
                char(0x89), char(0x89), 0};
            std::memcpy(text, r, sizeof r);
        }
        drawText(sc, text, int16_t(136 + x), int16_t(35 + y), 2, int16_t(15 - colour),
                 int16_t(37 * 16 + 2));
    }
    drawText(sc, mark, int16_t(102 + x), int16_t(54 + y), 0, int16_t(colour), int16_t(15 * 16 + 2));
    drawText(sc, value, int16_t(136 + x), int16_t(62 + y), 2, int16_t(colour),
             int16_t(36 * 16 + 2));
    showMouse(sc);
}

void MainBoardBookView::drawBookScore(Square square, int side, std::string_view text) {
    const int v = applySymmetry(s_.orientation(), square);
    const std::string t(text);
    drawText(s_.screen, t.c_str(), int16_t(44 * (v % 8) + 136), int16_t(44 * (v / 8) + 35), 2,
             int16_t(side == BLACK ? 0 : 15), int16_t(36 * 16 + 2));
}

void MainBoardBookView::setCell(Square square, uint8_t content) {
    const int v = applySymmetry(s_.orientation(), square);
    s_.boards.boards[0].cells[size_t(v)] = int8_t(content);
}

void Session::setActivityColours(int, int, int) {}

void Session::activityStep() {}

void Session::showPicture(const char* name, int x, int y, bool setPalette) {
    kelpo::showPicture(screen, name, x, y, setPalette);
}

void startNewGame(Session& s) {
    newGame(*s.game);
    resetPlayBoards(s.boards);
    s.boards.legalMarks[64] = s.control.showLegalMoves;
    s.control.cursor = BoardCursor{};
    for (int k = 4; k >= 1; --k)
        highlightOrientationBoard(s.screen, s.boards, k, k == s.orientation(), s.current());
}

void showSoundPicture(Session& s) {
    char name[16];
    std::snprintf(name, sizeof name, "K5Mask1%d", s.control.soundEnabled ? 1 : 0);
    s.showPicture(name, 568, 424);
    setZoneLatched(s.zones, 2250, s.control.soundEnabled);
}

void showParkingSlot(Session& s, int k) {
    if (k < 0 || k >= PARKING_SLOTS) return;
    const ParkingSlot& slot = s.game->parking[size_t(k)];
    Screen& sc = s.screen;
    hideMouse(sc);
    for (int j = 0; j < 64; ++j) {
        int colour = 7;
        if (slot.inUse) {
            const int r = j / 8, c = j % 8;
            const bool black = (slot.currentRows[size_t(2 * r)] >> c) & 1;
            const bool white = (slot.currentRows[size_t(2 * r + 1)] >> c) & 1;
            colour = black ? 0 : white ? 15 : 10;
        }
        putPixel(sc, int16_t(484 + 22 * k + 2 * (j % 8)), int16_t(316 + 2 * (j / 8)),
                 int16_t(colour));
    }
    showMouse(sc);
    setZoneLatched(s.zones, int16_t(2373 + k), slot.inUse);
}

}  // namespace kelpo
