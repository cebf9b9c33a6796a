/*
 * Draws a complete 640 by 480 program screen into a headless video buffer from a small state
 * description, and saves parts of such a buffer as PNG. The compose step replays the moves into a
 * stack of positions, then paints in layers: archive pictures, buttons, boards or lists for the
 * mode, and last the counts, status, names and clocks. Later layers cover earlier ones, so their
 * order matters. A picture that can't be drawn makes the result false, but the layers after it are
 * still painted.
 */
#include "pictures/screen_preview.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/safe_file.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"
#include "devices/game_clocks.h"
#include "platform/file_io.h"
#include "platform/screenshot.h"
#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/pcx.h"
#include "screen/zone_tables.h"

namespace kelpo::test {
namespace {

// 64 squares from a1 row by row, then a space and the side to move. Index 27 is column 3, row 3,
// so the first O stands on d4.
constexpr const char* START_BOARD =
    "---------------------------OX------XO--------------------------- X";

void text(Screen& s, const char* t, int x, int y, int align, int colour, int field = -1) {
    drawText(s, t, int16_t(x), int16_t(y), int16_t(align), int16_t(colour), int16_t(field));
}

void fill(Screen& s, int x1, int y1, int x2, int y2, int c) {
    fillRect(s, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(c));
}

// The small seven-segment numbers of the counts.
void twoDigits(Screen& s, int value, int x, int y, int on, int off) {
    // Entry 10 has no bits set and serves as the blank digit.
    static constexpr uint8_t patterns[11] = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B,
                                             0x5F, 0x72, 0x7F, 0x7B, 0x00};
    // A leading zero is blanked, so 7 shows as a blank and 7. A negative value blanks both digits,
    // and from 100 up only the last two digits remain: 123 shows 23.
    const int first = value < 0 || value / 10 == 0 ? 10 : value / 10 % 10;
    const int second = value < 0 ? 10 : value % 10;
    for (int k = 0; k < 2; ++k) {
        const int bits = patterns[k == 0 ? first : second], dx = x + 12 * k;
        // Unlit segments are painted too, in the off colour, so a new number replaces an old one
        // without clearing the area first.
        auto seg = [&](int bit, int x1, int y1, int x2, int y2) {
            fill(s, dx + x1, y + y1, dx + x2, y + y2, bits & bit ? on : off);
        };
        // Coordinates are relative to the lower left of the digit: the bottom bar lies at y and
        // the top bar 10 pixels above it.
        seg(0x01, 1, -5, 5, -5);
        seg(0x02, 0, -9, 1, -6);
        seg(0x04, 0, -4, 1, -1);
        seg(0x08, 1, 0, 5, 0);
        seg(0x10, 5, -4, 6, -1);
        seg(0x20, 5, -9, 6, -6);
        seg(0x40, 1, -10, 5, -10);
    }
}

// A board display of Part-size squares: grid, colour, discs of a position in an orientation.
void smallBoard(Screen& s, const Position& p, int ox, int oy, int cell, int radius, int colour,
                int orientation) {
    // ox and oy are the centre of the first square, not the board's corner. With ox 9 and cell 8
    // the grid runs from x 5 to 5 + 64 = 69.
    const int half = cell / 2, left = ox - half, top = oy - half;
    fill(s, left + 1, top + 1, left + 8 * cell - 1, top + 8 * cell - 1, colour);
    for (int k = 0; k <= 8; ++k) {
        fill(s, left + k * cell, top, left + k * cell, top + 8 * cell, 0);
        fill(s, left, top + k * cell, left + 8 * cell, top + k * cell, 0);
    }
    for (int sq = 0; sq < 64; ++sq) {
        const int c = squareContent(p, Square(sq));
        if (c == 0) continue;
        // Only the disc's place is transformed; its colour still comes from the original square.
        const int v = applySymmetry(orientation, Square(sq));
        fillDisc(s, int16_t(ox + (v % 8) * cell), int16_t(oy + (v / 8) * cell), int16_t(radius),
                 int16_t(c == 1 ? 0 : 15));
    }
}

// Repaints each square, empty ones included, so discs from an earlier drawing disappear. The fill
// stops short of the 44-pixel pitch, which leaves the grid lines of the picture below visible.
// Square 27 has its centre at 118 + 3 * 44 = 250 and 44 + 3 * 44 = 176.
void mainBoard(Screen& s, const Position& p) {
    for (int sq = 0; sq < 64; ++sq) {
        const int c = squareContent(p, Square(sq));
        const int cx = 118 + (sq % 8) * 44, cy = 44 + (sq / 8) * 44;
        fill(s, cx - 20, cy - 19, cx + 20, cy + 19, 2);
        if (c == 0) continue;
        // A disc in a contrasting colour goes down first, one pixel right and below; the real disc
        // then covers all but a thin rim of it.
        fillDisc(s, int16_t(cx + 1), int16_t(cy + 1), 18, int16_t(c == 1 ? 7 : 0));
        fillDisc(s, int16_t(cx), int16_t(cy), 18, int16_t(c == 1 ? 0 : 15));
    }
}

// The cursor arguments count from 0: row 2 and column 3 light up the labels 3 and D.
void labels(Screen& s, int cursorRow, int cursorColumn) {
    char t[2] = {0, 0};
    for (int k = 0; k < 8; ++k) {
        t[0] = char('1' + k);
        text(s, t, 87, 44 + 44 * k, 1, k == cursorRow ? 15 : 0);
        t[0] = char('A' + k);
        text(s, t, 118 + 44 * k, 385, 1, k == cursorColumn ? 15 : 0);
    }
}

// Splits one bar between black discs, empty squares and white discs, leaving out kinds with a
// count of zero. The last part present runs to x 633 and so takes up the rounding. At the start
// position, with 2, 60 and 2, the parts are 482 to 488, 490 to 628 and 630 to 633.
void discBar(Screen& s, const Position& p) {
    fill(s, 482, 304, 633, 308, 8);
    const int counts[3] = {discsOf(p, 1), p.emptyCount, discsOf(p, 2)};
    const int edge[3] = {9, 10, 15}, face[3] = {0, 2, 7};
    int kinds = 0;
    for (int c : counts) kinds += c != 0;
    int x = 482;
    for (int k = 0; k < 3; ++k) {
        if (counts[k] == 0) continue;
        int right = 633;
        // x is still 482 only for the first part drawn, whichever kind that is; the second of two
        // falls through to the full width.
        if (kinds == 2 && x == 482)
            right = 484 + counts[k] * 232 / 100;
        else if (kinds == 3 && k == 0)
            right = 484 + counts[0] * 228 / 100;
        else if (kinds == 3 && k == 1)
            right = x + 2 + counts[1] * 228 / 100;
        // The edge colour fills the whole part and the face starts one pixel further in, so a line
        // remains at the left and top.
        fill(s, x, 304, right, 308, edge[k]);
        if (k == 2)
            ditherRect(s, int16_t(x + 1), 305, int16_t(right), 308, int16_t(face[k]));
        else
            fill(s, x + 1, 305, right, 308, face[k]);
        // Skipping one column leaves the background as a separator between parts.
        x = right + 2;
    }
}

// Lets the clock code paint onto the preview screen. A still picture has no pointer to hide and no
// key to stop for, so those calls do nothing or answer false. The screen is held by reference and
// must outlive the view.
class PreviewClockView final : public ClockView {
  public:
    explicit PreviewClockView(Screen& s) : s_(s) {}
    // Inside this class fillRect names this member, so the drawing goes through the helper fill.
    void fillRect(int x1, int y1, int x2, int y2, int colour) override {
        fill(s_, x1, y1, x2, y2, colour);
    }
    void hidePointer() override {}
    void showPointer() override {}
    bool onStopKey(int, int) const override { return false; }

  private:
    Screen& s_;
};

// The look of the status box: a fills it, b is dithered over its upper part when it differs, ink
// colours the text and second the last glyph. The text is only pointed to, so its buffer must live
// until the box is drawn.
struct Status {
    const char* text;
    int ink, second, a, b;
};

}  // namespace

// A negative offset means the archive has no such name; that and a failed drawing both give false.
bool ScreenPreview::picture(const char* name, int x, int y, bool palette) {
    const int64_t offset = findPicture(archive_, name);
    return offset >= 0 && drawPcxImage(video_, archive_, offset, x, y, palette) == PcxStatus::Drawn;
}

// Returns false at once if the moves can't be parsed, leaving a cleared screen. A failed picture
// only clears ok, which skips the pictures after it but not the rest of the drawing.
bool ScreenPreview::compose(const PreviewState& st) {
    Screen& s = screen_;
    std::memset(video_.pixels(), 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);

    auto stack = std::make_unique<PositionStack>();
    MoveList moves{};
    int length = 0;
    std::string error;
    if (!parsePosition(st.moves.empty() ? START_BOARD : st.moves, *stack, length, moves, error))
        return false;
    // A negative index selects the position after the last move. Other values are used as they
    // are, so they must lie between 0 and length.
    const int current = st.currentIndex < 0 ? length : st.currentIndex;
    const Position& cur = (*stack)[current];

    // The full background comes first and its panels after it; it is also the one picture here
    // that is asked to set the palette.
    bool ok = picture("K5Mask01", 0, 0, true) && picture("K5Mask02", 472, 186) &&
              picture("K5Mask03", 0, 392) &&
              picture(st.linkOn ? "K5Mask07" : "K5Mask06", 488, 424) &&
              picture(st.soundOn ? "K5Mask11" : "K5Mask10", 568, 424);
    char name[16];
    // outputType is the two-digit end of a picture name: 44 gives K5Mask44.
    std::snprintf(name, sizeof name, "K5Mask%2d", st.outputType);
    ok = ok && picture(name, 480, 439);
    if (st.mode == 8) ok = ok && picture("K5Mask08", 0, 0) && picture("K5Mask15", 8, 255);
    if (st.mode == 32)
        ok = ok && picture("K5Mask04", 0, 0) && picture("K5Mask16", 168, 303) &&
             picture("K5Mask17", 320, 303);

    // the buttons as the first pass of the input loop draws them
    auto zones = mainZones;
    // Latches are set before the loop below, which draws the buttons from these zones. Two of the
    // commands are latched only while sound or link is on, matching the pictures chosen above.
    for (const int latched : {2203, 2600, 2160, 2441, 2250, 2231}) {
        if (latched == 2250 && !st.soundOn) continue;
        if (latched == 2231 && !st.linkOn) continue;
        setZoneLatched(zones.data(), Command(latched), 1);
    }
    if (st.mode == 2) setZoneLatched(zones.data(), Command::RunRecord, 1);
    if (st.mode == 4) setZoneLatched(zones.data(), Command::UseSetUp, 1);
    if (st.mode == 8) setZoneLatched(zones.data(), Command::OpeningFilter, 1);
    for (const HotZone& z : zones) {
        // The table ends at a marker entry, not at its size, so this test comes before the others.
        if (z.x1 == ZONE_END) break;
        // modes is a bit mask and st.mode a single bit of it. Page 0 puts a zone on every page;
        // zones without a style or with a negative x1 are not drawn.
        if (!(z.modes & st.mode) || (z.page != 0 && z.page != st.page) || z.style == 0 || z.x1 < 0)
            continue;
        drawButton(s, z.style, z.x1, z.y1, z.x2, z.y2, z.colours, z.text, z.align);
    }

    // the boards
    if (st.mode == 1 || st.mode == 2 || st.mode == 4) {
        // The same position in symmetries 1 to 4, one below the other at y 56, 142, 228 and 314,
        // with the first in the brighter colour.
        for (int k = 1; k <= 4; ++k)
            smallBoard(s, cur, 9, 56 + 86 * (k - 1), 8, 2, k == 1 ? 10 : 2, k);
        // While recording, the large board stays at the first position so that the move numbers
        // fall on its squares; the small boards and the counts still show the current one.
        mainBoard(s, st.mode == 2 ? (*stack)[0] : cur);
        labels(s, 2, 3);
        drawPlus(s, 118 + 3 * 44, 44 + 2 * 44, 6, 15);
        if (st.mode == 2) {
            // the record numbers of a recorded game
            for (int k = 0; k < length && k < 12; ++k) {
                const int sq = moves[k], cx = 118 + (sq % 8) * 44, cy = 44 + (sq / 8) * 44;
                // The off colour equals the square's fill, so unlit segments vanish.
                twoDigits(s, k + 1, cx - 9, cy - 3, 0, 2);
            }
        }
    }
    char buf[64];
    if (st.mode == 8 || st.mode == 32) {
        const bool analysis = st.mode == 32;
        const int count = analysis ? 20 : 10, stepX = analysis ? 59 : 55;
        // Starts at the current position, but no later than needed to fill the page, and never
        // below 0. With length 60 and 10 boards, current 60 starts at 51 and current 5 at 5; a
        // game of 4 moves starts at 0.
        const int first = std::max(0, std::min(current, length - count + 1));
        for (int k = 0; k < count && first + k <= length; ++k) {
            const int n = first + k;
            const int ox = 178 + stepX * (k % 5);
            const int oy = analysis ? 58 + 62 * (k / 5) : 262 + 63 * (k / 5);
            smallBoard(s, (*stack)[n], ox, oy, 6, 2, n == current ? 10 : 2, 1);
            const int lx = (analysis ? 220 : 218) + stepX * (k % 5);
            const int ly = analysis ? 113 + 62 * (k / 5) : 318 + 63 * (k / 5);
            // No move leads to position 0, so it gets no label.
            if (n == 0) continue;
            const int sq = moves[n - 1];
            std::snprintf(buf, sizeof buf, "%d.%c%c", n, 'A' + sq % 8, '1' + sq / 8);
            // The mover is the side to move in the position before, hence n - 1.
            text(s, buf, lx, ly, 2, (*stack)[n - 1].sideToMove == 1 ? 0 : 15);
        }
        if (analysis) {
            // the bars of the whole game
            for (int k = length; k >= 0; --k) {
                const Position& p = (*stack)[k];
                // Disc counts are halved and rounded up, so 33 gives a bar of 17 pixels and even
                // 64 only 32. Black grows upwards from y 336 and white downwards from 337; a zero
                // is skipped because its rectangle would be inverted.
                const int d = (discsOf(p, 1) + 1) / 2, e = (discsOf(p, 2) + 1) / 2;
                if (d > 0) fill(s, 186 + 2 * k, 303 + 34 - d, 187 + 2 * k, 303 + 33, 0);
                if (e > 0) fill(s, 186 + 2 * k, 303 + 34, 187 + 2 * k, 303 + 33 + e, 15);
                // Mobility uses the same baseline in the second chart, one pixel per move without
                // halving.
                const int md = mobilityOf(p, 1), me = mobilityOf(p, 2);
                if (md > 0) fill(s, 338 + 2 * k, 303 + 34 - md, 339 + 2 * k, 303 + 33, 0);
                if (me > 0) fill(s, 338 + 2 * k, 303 + 34, 339 + 2 * k, 303 + 33 + me, 15);
            }
            if (st.withAnalysisRows) {
                fill(s, 8, 58, 164, 378, 3);
                // Lists at most the last 12 moves, newest first, and nothing before move 27.
                for (int i = length - 1; i >= 26 && i >= length - 12; --i) {
                    // Rows are 9.7 pixels apart, computed in tenths: i 26, 27 and 28 give y 61, 70
                    // and 80.
                    const int y = (i * 97 - 1912) / 10, sq = moves[i];
                    const int ink = (*stack)[i].sideToMove == 1 ? 0 : 15;
                    std::snprintf(buf, sizeof buf, "%d.%c%c", i + 1, 'A' + sq % 8, '1' + sq / 8);
                    text(s, buf, 44, y, 2, ink);
                    std::snprintf(buf, sizeof buf, "%+3d", (i % 5) * 2 - 4);
                    text(s, buf, 72, y, 2, ink);
                    if (i % 3 == 0) {
                        // The remainders by 8 wrap the shifted column and row, so the printed
                        // square is always on the board.
                        std::snprintf(buf, sizeof buf, "\xB3\x89\x89%c%c", 'a' + (sq + 9) % 8,
                                      '1' + (sq / 8 + 3) % 8);
                        text(s, buf, 104, y, 2, ink);
                        std::snprintf(buf, sizeof buf, "%+3d", (i % 5) * 2);
                        text(s, buf, 132, y, 2, ink);
                        std::snprintf(buf, sizeof buf, "\xB3\x89\x89%c%c", 'a' + (sq + 3) % 8,
                                      '1' + (sq / 8 + 5) % 8);
                        // 15 - ink swaps black and white, giving this entry the opponent's colour.
                        text(s, buf, 164, y, 2, 15 - ink);
                    }
                }
            }
        } else {
            // a database list: the current game highlighted, then the games after it
            fill(s, 6, 53, 465, 241, 3);
            fill(s, 7, 54, 462, 64, 14);
            static const char* const lines[][4] = {
                {"OPEN Torneo di Primavera", "Rossi Mario", "Bianchi Luca", "36"},
                {"OPEN Torneo di Primavera", "Verdi Anna", "Neri Paolo", "29"},
                {"CHMP Campionato Italiano", "Esposito Gino", "Romano Carla", "41"},
                {"CHMP Campionato Italiano", "Colombo Ugo", "Ricci Sara", "32"},
                {"CLUB Circolo di Milano", "Marino Elio", "Greco Dario", "18"},
            };
            for (int j = 0; j < 5; ++j) {
                // The highlighted game has its own line at 63; the others follow at 75, 86, 97 and
                // 108.
                const int y = j == 0 ? 63 : 75 + 11 * (j - 1);
                const int bg = j == 0 ? 14 : 3;
                // The last argument packs a number times 16 with the row's background colour: 186
                // * 16 + 14 = 2990 on the highlighted line.
                text(s, lines[j][0], 8, y, 0, 1, 186 * 16 + bg);
                text(s, lines[j][1], 199, y, 0, 0, 110 * 16 + bg);
                text(s, lines[j][2], 314, y, 0, j == 0 ? 7 : 15, 110 * 16 + bg);
                text(s, lines[j][3], 442, y, 2, 0, j == 0 ? 16 * 16 + bg : -1);
                // The two scores share 64 discs, so 36 for the first player leaves 28.
                std::snprintf(buf, sizeof buf, "%d", 64 - std::atoi(lines[j][3]));
                text(s, buf, 461, y, 2, j == 0 ? 7 : 15, j == 0 ? 16 * 16 + bg : -1);
            }
            ok = ok && picture("K5Mask24", 8, 278);
            text(s, "412", 463, 425, 2, 14, 36 * 16 + 8);
            fill(s, 417, 448, 466, 459, 7);
            text(s, "T", 420, 457, 0, 0);
            text(s, "58%", 463, 457, 2, 0);
            fill(s, 417, 464, 466, 475, 9);
            text(s, "\xB8", 420, 473, 0, 15);
            text(s, "55%", 463, 473, 2, 15);
        }
    }

    // the pass: counts, disc bar, status line, texts
    std::snprintf(buf, sizeof buf, "%d", cur.emptyCount);
    text(s, buf, 629, 298, 2, 15, 20 * 16 + 8);
    text(s, "Caselle Vuote", 487, 298, 0, 15);
    twoDigits(s, discsOf(cur, 1), 40, 457, 0, 7);
    twoDigits(s, discsOf(cur, 2), 349, 457, 15, 9);
    twoDigits(s, mobilityOf(cur, 1), 40, 472, 0, 7);
    twoDigits(s, mobilityOf(cur, 2), 349, 472, 15, 9);
    discBar(s, cur);

    Status status{};
    char moveText[48];
    const int side = cur.sideToMove;
    // The opening position has 60 empty squares, which gives move 1; with 27 left it is move 34.
    std::snprintf(moveText, sizeof moveText, "Mossa n\xF8 %d al %s", 61 - cur.emptyCount,
                  side == 1 ? "NERO\x89" : "BIANCO");
    if (st.mode == 2)
        status = {"Inserisci Referto", 0, 15, 3, 11};
    else if (st.mode == 4)
        status = {"Inserisci le Pedine", 0, 15, 2, 10};
    else if (st.mode == 8)
        status = {"Data Base K5THOR.DBA", 0, 15, 5, 13};
    else if (st.mode == 32)
        status = {"Analisi globale", 0, 15, 3, 11};
    else if (mobilityOf(cur, 1) + mobilityOf(cur, 2) != 0)
        status = side == 1 ? Status{moveText, 0, 0, 7, 7} : Status{moveText, 15, 15, 9, 9};
    else {
        // Neither side can move here, so the game is over and the disc difference decides. A
        // difference of 0 still fills moveText, but the status then points to the draw text
        // instead.
        const int margin = discsOf(cur, 1) - discsOf(cur, 2);
        std::snprintf(moveText, sizeof moveText, "%s vince di %d", margin > 0 ? "NERO" : "BIANCO",
                      margin > 0 ? margin : -margin);
        status = margin == 0  ? Status{"Partita Pari", 0, 15, 2, 10}
                 : margin > 0 ? Status{moveText, 0, 0, 7, 7}
                              : Status{moveText, 15, 15, 9, 9};
    }
    fill(s, 482, 258, 634, 281, status.a);
    if (status.b != status.a) ditherRect(s, 482, 258, 634, 270, int16_t(status.b));
    text(s, status.text, 558, 268, 1, status.ink);
    text(s, "\xDC", 548, 280, 0, status.ink);
    text(s, "\xDF", 556, 280, 0, status.second);

    text(s, st.openingName.c_str(), 35, 405, 0, 11);
    text(s, st.notes.c_str(), 35, 421, 0, 14);
    text(s, st.blackName.c_str(), 35, 437, 0, 0);
    text(s, st.whiteName.c_str(), 371, 437, 2, 15);

    // the parking slots: free ones grey, used ones the current position
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 64; ++j) {
            // -1 marks a free slot, distinct from 0 for an empty square. Each square is a single
            // pixel at a spacing of 2: square 27 of slot 2 lands at x 484 + 44 + 6 = 534, y 316 +
            // 6 = 322.
            const int c = k < st.parked ? squareContent(cur, Square(j)) : -1;
            putPixel(s, int16_t(484 + 22 * k + 2 * (j % 8)), int16_t(316 + 2 * (j / 8)),
                     int16_t(c < 0    ? 7
                             : c == 0 ? 10
                             : c == 1 ? 0
                                      : 15));
        }
    fill(s, 482, 340, 634, 348, 8);
    if (st.mode == 32 && st.withAnalysisRows) {
        text(s, "Analisi Finale da", 487, 348, 0, 11);
        text(s, " 47", 629, 348, 2, 11);
    }

    // the clocks and the search time with the program's digits
    VirtualTicks ticks;
    PreviewClockView view(s);
    // devices only holds pointers, so ticks and view are declared before the clocks and outlive
    // them.
    ClockDevices devices;
    devices.ticks = &ticks;
    devices.view = &view;
    GameClocks clocks(devices);
    clocks.setClockLimit(1, 5460);
    clocks.setClockLimit(2, 5460);
    clocks.resetClocks();
    if (length > 0) {
        // The times follow from the number of moves: after 33 they are 5460 - 1221 = 4239 and 5460
        // - 1353 = 4107. Without moves the clocks stay as reset.
        clocks.setClockRemaining(1, 5460 - 37 * length);
        clocks.setClockRemaining(2, 5460 - 41 * length);
    }
    std::vector<uint8_t> db;
    // The database is optional: if it can't be read or has fewer than two bytes, the number is
    // left out and the result is unaffected.
    if (readWholeFile(std::string(KELPO_SOURCE_DIR) + "/data/database/K5THOR.DBA", db, 1 << 24) &&
        db.size() >= 2) {
        // The first two bytes form a number with the low byte first: 0x34, 0x12 gives 4660.
        std::snprintf(buf, sizeof buf, "%d", db[0] | db[1] << 8);
        text(s, buf, 463, 441, 2, 14);
    }
    return ok;
}

// Both corners are included, so 0 to 639 at scale 2 gives 1280 pixels. Nothing is clipped: the
// rectangle must lie on the screen and scale must be at least 1.
bool writeScreenPng(HeadlessVideo& video, const std::string& path, int x1, int y1, int x2, int y2,
                    int scale) {
    const RgbImage full = screenImage(video);
    RgbImage out;
    out.width = (x2 - x1 + 1) * scale;
    out.height = (y2 - y1 + 1) * scale;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    // Integer division repeats each source pixel scale times in both directions, which keeps the
    // edges sharp.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 3; ++k)
                out.rgb[(size_t(y) * size_t(out.width) + size_t(x)) * 3 + size_t(k)] =
                    full.rgb[(size_t(y1 + y / scale) * SCREEN_WIDTH + size_t(x1 + x / scale)) * 3 +
                             size_t(k)];
    std::vector<uint8_t> png;
    // The file is replaced only after the encoding succeeded, so a failed encoding leaves an
    // existing one alone.
    return encodePng(out, png) && replaceFile(path, std::span<const uint8_t>(png)).ok();
}

}  // namespace kelpo::test
