// The game analysis screen: K5Mask04 at (0, 0) with the list of analysed moves and the strip of
// twenty small boards, and the two bar-graph panels, K5Mask16 at (168, 303) for the disc counts
// and K5Mask17 at (320, 303) for the mobilities.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

void stripBoards(Canvas& c) {
    // Twenty boards of 6-pixel squares, board k with its top-left line at
    // (175 + 59 (k mod 5), 55 + 62 (k div 5)); each one's label ends at x 220, base row 113 + ....
    c.sunken(169, 49, 465, 301, TEAL);
    for (int k = 0; k < 20; ++k) {
        const int x = 175 + 59 * (k % 5), y = 55 + 62 * (k / 5);
        c.bevel(x - 1, y - 1, x + 49, y + 49, false, 1, CYAN, DARK);
        c.miniBoard(x, y, 6, nullptr);
    }
}

// A bar-graph panel: bars two pixels wide per move from x0, black's growing up from row 336,
// white's down from row 337, up to 32 pixels each way.
void barPanel(Canvas& c, int x1, int x0, bool mobility) {
    const int x2 = x1 + 151;
    c.raised(x1, 303, x2, 378, GREY);
    c.sunken(x0 - 2, 304, x0 + 123, 370, MID);
    // half the board's discs (16 bar pixels), dotted, and the axis between the colours
    for (int x = x0; x <= x0 + 121; x += 2) {
        c.pixel(x, 320, DARK);
        c.pixel(x, 353, DARK);
    }
    c.hline(x0 - 1, x0 + 122, 336, DARK);
    c.hline(x0 - 1, x0 + 122, 337, DARK);
    // every ten moves a tick
    for (int m = 0; m <= 60; m += 10) {
        c.vline(x0 + 2 * m, 371, 373, BLACK);
    }
    // what the panel counts: discs, or the legal-move cross
    const int ix = x1 + 9;
    if (mobility) {
        drawCross(c.screen(), int16_t(ix), 324, 4, BLACK);
        drawCross(c.screen(), int16_t(ix), 349, 4, WHITE);
    } else {
        c.disc(ix, 324, 5, BLACK);
        c.disc(ix, 349, 5, WHITE);
    }
}

}  // namespace

void addAnalysisScreen(PictureList& out) {
    {
        Canvas c(BLACK);
        drawAreaFace(c);
        drawScreenButtons(c, ScreenIcon::Board, ScreenIcon::Database);
        // the navigation buttons (298 .. 461, 27 .. 40) sit on a sunk rail
        c.sunken(292, 25, 467, 42, MID);
        // the list of the analysis, cleared to teal as it starts: rows of texts ending at
        // x 44, 72, 104, 132 and 164, base rows 61 .. 381
        c.sunken(5, 51, 167, 384, TEAL);
        stripBoards(c);
        out.push_back({"K5Mask04", 0, 0, c.cut(0, 0, AREA_RIGHT, AREA_BOTTOM)});
    }
    {
        Canvas c(BLACK);
        barPanel(c, 168, 186, false);
        out.push_back({"K5Mask16", 168, 303, c.cut(168, 303, 319, 378)});
    }
    {
        Canvas c(BLACK);
        barPanel(c, 320, 338, true);
        out.push_back({"K5Mask17", 320, 303, c.cut(320, 303, 471, 378)});
    }
}

}  // namespace kelpo::pictures
