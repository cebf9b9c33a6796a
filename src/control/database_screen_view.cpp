// Where the browser draws on the database screen.
#include "control/database_screen_view.h"

#include <cstdio>

#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/pcx.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

constexpr int16_t RIGHT = 2;
constexpr int16_t LIST_COLOUR = 3, CURRENT_COLOUR = 14, PANEL_GREY = 8;

// Packs a box's width and colour into one number, so field(186, 3) is 2979. The colour has to stay
// within 0..15, or it would spill into the width.
constexpr int16_t field(int width, int colour) {
    return int16_t(width * 16 + colour);
}

// One game's line: tournament, players and discs, white's texts in `whiteColour`, the boxes
// in `box` (none for the discs when discBox is false).
void drawGameLine(Screen& s, const GameLine& g, int16_t y, int16_t whiteColour, int16_t box,
                  bool discBox) {
    drawText(s, g.tournament.c_str(), 8, y, 0, 1, field(186, box));
    drawText(s, g.black.c_str(), 199, y, 0, 0, field(110, box));
    drawText(s, g.white.c_str(), 314, y, 0, whiteColour, field(110, box));
    char discs[16];
    std::snprintf(discs, sizeof discs, "%2d", g.blackDiscs);
    drawText(s, discs, 442, y, RIGHT, 0, discBox ? field(16, box) : int16_t(-1));
    // White's discs are derived and not stored: 40 for black shows 24 here, so the two numbers add
    // up to 64 on every line.
    std::snprintf(discs, sizeof discs, "%2d", 64 - g.blackDiscs);
    drawText(s, discs, 461, y, RIGHT, whiteColour, discBox ? field(16, box) : int16_t(-1));
}

// A statistics box: the label at the left, black's or white's share at the right.
void drawShare(Screen& s, int16_t top, const char* label, int points, int games) {
    // The result carries the side as well as the number, and the side picks the colours: ink 0 on
    // paper 7 for black, ink 15 on paper 9 otherwise.
    const ShownPercent p = shownPercent(points, games);
    const int16_t ink = p.black ? 0 : 15, paper = p.black ? 7 : 9;
    const int16_t base = int16_t(top + 9);
    fillRect(s, 417, top, 466, int16_t(top + 11), paper);
    drawText(s, label, 420, base, 0, ink, -1);
    char text[16];
    std::snprintf(text, sizeof text, "%d%c", p.value, '%');
    drawText(s, text, 463, base, RIGHT, ink, -1);
}

}  // namespace

void DatabaseScreenView::showGameTotal(int n) {
    PointerHidden hidden(screen_);
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    // The box behind the number has a fixed width, so a short total also covers the digits of a
    // longer one drawn before.
    drawText(screen_, text, 463, 441, RIGHT, CURRENT_COLOUR, field(36, PANEL_GREY));
}

void DatabaseScreenView::clearList() {
    PointerHidden hidden(screen_);
    // This area includes the loaded game's bar at 54..64, so after a clear that bar has to be
    // drawn again along with the list lines.
    fillRect(screen_, 6, 53, 465, 241, LIST_COLOUR);
}

void DatabaseScreenView::showResultPicture(int number) {
    char name[16];
    // The number is not padded: 6 gives K5Mask6, not K5Mask06. The buffer leaves room for nine
    // digits after the prefix; a longer name would be cut.
    std::snprintf(name, sizeof name, "K5Mask%d", number);
    showPicture(screen_, name, 8, 278, false);
}

void DatabaseScreenView::drawCurrentGame(const GameLine& line) {
    PointerHidden hidden(screen_);
    // The text boxes leave gaps between the columns, so the whole bar is filled first in the same
    // colour.
    fillRect(screen_, 7, 54, 462, 64, CURRENT_COLOUR);
    drawGameLine(screen_, line, 63, 7, CURRENT_COLOUR, true);
}

void DatabaseScreenView::drawListLine(int line, const GameLine& game) {
    if (line < 1 || line > DB_MAX_SHOWN - 1) return;
    PointerHidden hidden(screen_);
    drawGameLine(screen_, game, int16_t(75 + 11 * (line - 1)), 15, LIST_COLOUR, false);
}

void DatabaseScreenView::showStatistics(const DatabaseStats& stats) {
    PointerHidden hidden(screen_);
    char text[16];
    std::snprintf(text, sizeof text, "%d", stats.games);
    drawText(screen_, text, 463, 425, RIGHT, CURRENT_COLOUR, field(36, PANEL_GREY));
    // Without games there is no share to work out, so both boxes are painted over with the panel's
    // grey, which also removes the percentages of an earlier selection.
    if (stats.games == 0) {
        fillRect(screen_, 417, 448, 466, 459, PANEL_GREY);
        fillRect(screen_, 417, 464, 466, 475, PANEL_GREY);
        return;
    }
    drawShare(screen_, 448, poolText(Text::DatabaseResults), stats.resultPoints, stats.games);
    drawShare(screen_, 464, poolText(Text::ExactMark), stats.discPoints, stats.games);
}

}  // namespace kelpo
