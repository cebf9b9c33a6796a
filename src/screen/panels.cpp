/*
 * Draws the numbers, bars and text lines around the boards from a Position or plain counts, mostly
 * at fixed pixel places. The drawing functions hide the pointer while they paint; the helpers in
 * the unnamed namespace leave that to them. The status line takes two steps: statusLineFor picks
 * text and colours without drawing, and drawStatusLine passes them to drawStatusBox.
 */
#include "screen/panels.h"

#include <cstdio>

#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {

constexpr int BLANK_DIGIT = 10;

// One small digit with its left column at x and bottom row at y.
void drawSmallDigit(Screen& s, int digit, int x, int y, int16_t on, int16_t off) {
    const uint8_t lit =
        smallSegmentPatterns[size_t(digit >= 0 && digit < 10 ? digit : BLANK_DIGIT)];
    struct Segment {
        int bit, x1, y1, x2, y2;
    };
    // Offsets from (x, y), one rectangle per bit of the pattern: digit 1 is 0x30, bits 4 and 5,
    // the two bars on the right.
    static constexpr Segment segments[7] = {
        {0, 1, -5, 5, -5}, {1, 0, -9, 1, -6}, {2, 0, -4, 1, -1},  {3, 1, 0, 5, 0},
        {4, 5, -4, 6, -1}, {5, 5, -9, 6, -6}, {6, 1, -10, 5, -10}};
    for (const Segment& g : segments)
        fillRect(s, int16_t(x + g.x1), int16_t(y + g.y1), int16_t(x + g.x2), int16_t(y + g.y2),
                 (lit >> g.bit) & 1 ? on : off);
}

// Halved disc counts round up, so a single disc still gives a bar one pixel tall. With d = 3 the
// black bar covers rows y + 31 to y + 33.
void bars(Screen& s, std::span<const Position> stack, int last, int16_t x, int16_t y, bool discs) {
    // An empty stack makes last -1, and the loop then draws nothing.
    if (last >= int(stack.size())) last = int(stack.size()) - 1;
    for (int k = last; k >= 0; --k) {
        const Position& p = stack[size_t(k)];
        int d = discs ? (discsOf(p, BLACK) + 1) / 2 : mobilityOf(p, BLACK);
        int e = discs ? (discsOf(p, WHITE) + 1) / 2 : mobilityOf(p, WHITE);
        const int16_t c = int16_t(x + 2 * k);
        if (d > 0) fillRect(s, c, int16_t(y + 34 - d), int16_t(c + 1), int16_t(y + 33), 0);
        if (e > 0) fillRect(s, c, int16_t(y + 34), int16_t(c + 1), int16_t(y + 33 + e), 15);
    }
}

// One part of the disc bar: the first colour shows as a line along the top and the left edge.
void barPart(Screen& s, int x1, int x2, int edge, int face, bool stipple) {
    constexpr int top = 304, bottom = 308;
    fillRect(s, int16_t(x1), top, int16_t(x2), bottom, int16_t(edge));
    // A part one pixel wide is all edge and has no room for the face.
    if (x2 <= x1) return;
    if (stipple)
        ditherRect(s, int16_t(x1 + 1), top + 1, int16_t(x2), bottom, int16_t(face));
    else
        fillRect(s, int16_t(x1 + 1), top + 1, int16_t(x2), bottom, int16_t(face));
}

}  // namespace

void drawTwoDigitNumber(Screen& s, int16_t value, int16_t x, int16_t y, int16_t on, int16_t off) {
    int tens = BLANK_DIGIT, units = BLANK_DIGIT;
    if (value >= 0 && value <= 99) {
        // 7 shows as a blank and a 7, and 0 as a blank and a 0; a value outside 0..99 leaves both
        // places blank.
        tens = value / 10 == 0 ? BLANK_DIGIT : value / 10;
        units = value % 10;
    }
    PointerHidden hidden(s);
    drawSmallDigit(s, tens, x, y, on, off);
    drawSmallDigit(s, units, x + 12, y, on, off);
}

void drawDiscCounts(Screen& s, const Position& p) {
    drawTwoDigitNumber(s, int16_t(discsOf(p, BLACK)), 40, 457, 0, 7);
    drawTwoDigitNumber(s, int16_t(discsOf(p, WHITE)), 349, 457, 15, 9);
}

void drawMobilities(Screen& s, const Position& p) {
    drawTwoDigitNumber(s, int16_t(mobilityOf(p, BLACK)), 40, 472, 0, 7);
    drawTwoDigitNumber(s, int16_t(mobilityOf(p, WHITE)), 349, 472, 15, 9);
}

void drawEmptiesCount(Screen& s, int empties) {
    char number[8];
    std::snprintf(number, sizeof number, "%d", empties);
    PointerHidden hidden(s);
    fillRect(s, 482, 290, 634, 298, 8);
    drawText(s, poolText(Text::EmptySquaresCaption), 487, 298, 0, 15, -1);
    drawText(s, number, 629, 298, 2, 15, -1);
}

void drawDiscBar(Screen& s, int black, int empties, int white) {
    constexpr int left = 482, right = 633;
    struct Part {
        int count, edge, face;
        bool stipple;
    };
    const Part parts[3] = {{black, 9, 0, false}, {empties, 10, 2, false}, {white, 15, 7, true}};
    int kinds = 0;
    // Parts with a count of 0 take no room and no gap, so the scale below depends on how many are
    // present.
    for (const Part& part : parts) kinds += part.count > 0;
    PointerHidden hidden(s);
    fillRect(s, left, 304, right, 308, 8);
    // Where each part present ends; the last one runs to the right end.
    int ends[3] = {right, right, right};
    if (kinds == 2) {
        const int first = black > 0 ? 0 : 1;
        // Black 40 and white 24 with no empties: black ends at 484 + 92 = 576, and white runs from
        // 578 to 633.
        ends[first] = 484 + parts[first].count * 232 / 100;
    } else if (kinds == 3) {
        ends[0] = 484 + black * 228 / 100;
        // Black 20, empties 24, white 20: black ends at 484 + 45 = 529, the empties at 529 + 3 +
        // 54 = 586, and white starts at 588.
        ends[1] = ends[0] + 3 + empties * 228 / 100;
    }
    int x = left;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].count <= 0) continue;
        // Counts that add up to more than a full board are cut at the right end, and a part that
        // would start beyond it is not drawn.
        const int end = ends[i] < right ? ends[i] : right;
        if (x <= end) barPart(s, x, end, parts[i].edge, parts[i].face, parts[i].stipple);
        x = end + 2;  // one pixel between parts
    }
}

void drawStatusBox(Screen& s, const char* text, int16_t textColour, int16_t a, int16_t b) {
    PointerHidden hidden(s);
    fillRect(s, 482, 258, 634, 281, a);
    if (b != a) ditherRect(s, 482, 258, 634, 270, b);
    drawText(s, text, 558, 268, 1, textColour, -1);
}

void showAnalysisRange(Screen& s, int count, int mode, int length) {
    PointerHidden hidden(s);
    fillRect(s, 482, 340, 634, 348, 8);
    if (count != 0) {
        drawText(s, poolText(mode == 3 ? Text::RangeWinLossDraw : Text::RangeEndgame), 487, 348, 0,
                 11, -1);
        char number[16];
        // The empty squares before the first move analysed.
        std::snprintf(number, sizeof number, "%3d", 60 + count - length);
        drawText(s, number, 629, 348, 2, 11, -1);
    }
}

void drawMobilityBars(Screen& s, std::span<const Position> stack, int last, int16_t x, int16_t y) {
    PointerHidden hidden(s);
    bars(s, stack, last, x, y, false);
}

void drawDiscCountBars(Screen& s, std::span<const Position> stack, int last, int16_t x, int16_t y) {
    PointerHidden hidden(s);
    bars(s, stack, last, x, y, true);
}

void drawSlotThumbnail(Screen& s, bool inUse, std::span<const uint8_t, 16> rows, int k) {
    if (k < 0 || k > 5) return;
    PointerHidden hidden(s);
    for (int j = 0; j < 64; ++j) {
        const int row = j / 8, bit = 1 << (j % 8);
        int16_t colour = 7;
        if (inUse) {
            // Each board row is a byte pair, black's squares first and then white's, with bit 0
            // the leftmost square.
            if (rows[size_t(2 * row)] & bit)
                colour = 0;
            else if (rows[size_t(2 * row + 1)] & bit)
                colour = 15;
            else
                colour = 10;
        }
        // Slots lie 22 pixels apart and squares 2, so square 9 of slot 2 is the pixel (530, 318).
        // The pixels between the dots are left as they were.
        putPixel(s, int16_t(484 + 22 * k + 2 * (j % 8)), int16_t(316 + 2 * (j / 8)), colour);
    }
}

namespace {
// The pool's format has to take an int and, when `word` is given, a string after it. A result
// longer than 63 characters is cut.
std::string formattedStatus(Text format, int n, const char* word = nullptr) {
    char buf[64];
    if (word)
        std::snprintf(buf, sizeof buf, poolText(format), n, word);
    else
        std::snprintf(buf, sizeof buf, poolText(format), n);
    return buf;
}
}  // namespace

StatusLine statusLineFor(ScreenMode screen, const Position& p) {
    StatusLine l;
    auto set = [&](std::string text, int16_t tc, int16_t sc, int16_t a, int16_t b) {
        l.text = std::move(text);
        l.textColour = tc;
        l.secondColour = sc;
        l.fill = a;
        l.stipple = b;
    };
    // These four screens show a fixed text whatever the position; the other modes go on to
    // describe the game.
    switch (screen) {
        case ScreenMode::Record:
            set(poolText(Text::StatusRecord), 0, 15, 3, 11);
            return l;
        case ScreenMode::SetUp:
            set(poolText(Text::StatusSetUp), 0, 15, 2, 10);
            return l;
        case ScreenMode::Database:
            set(poolText(Text::StatusDatabase), 0, 15, 5, 13);
            return l;
        case ScreenMode::Analysis:
            set(poolText(Text::StatusAnalysis), 0, 15, 3, 11);
            return l;
        default:
            break;
    }
    // One side without a move does not end the game; the sum is 0 only when neither side can move.
    if (mobilityOf(p, BLACK) + mobilityOf(p, WHITE) != 0) {
        // 60 empty squares give move 1 and the last empty square move 60. A pass fills no square,
        // so it leaves the number unchanged.
        const int number = 61 - p.emptyCount;
        if (p.sideToMove == BLACK)
            set(formattedStatus(Text::StatusMove, number, poolText(Text::Black)), 0, 0, 7, 7);
        else
            set(formattedStatus(Text::StatusMove, number, poolText(Text::White)), 15, 15, 9, 9);
        return l;
    }
    l.gameOver = true;
    const int b = discsOf(p, BLACK), w = discsOf(p, WHITE);
    // The text gets the margin: 40 discs against 20 give 20.
    if (b > w)
        set(formattedStatus(Text::StatusBlackWins, b - w), 0, 0, 7, 7);
    else if (w > b)
        set(formattedStatus(Text::StatusWhiteWins, w - b), 15, 15, 9, 9);
    else
        set(poolText(Text::StatusDraw), 0, 15, 2, 10);
    return l;
}

void drawStatusLine(Screen& s, const StatusLine& line) {
    drawStatusBox(s, line.text.c_str(), line.textColour, line.fill, line.stipple);
}

void drawTexts(Screen& s, const char* openingName, const char* notes, const char* blackName,
               const char* whiteName) {
    PointerHidden hidden(s);
    // The last argument has the colour of the cleared field in its low four bits, here 1 under 367
    // * 16; the calls with -1 clear no field.
    drawText(s, openingName, 35, 405, 0, 11, int16_t(367 * 16 + 1));
    drawText(s, notes, 35, 421, 0, 14, int16_t(367 * 16 + 1));
    drawText(s, blackName, 35, 437, 0, 0, int16_t(165 * 16 + 7));
    drawText(s, whiteName, 371, 437, 2, 15, int16_t(165 * 16 + 9));
}

}  // namespace kelpo
