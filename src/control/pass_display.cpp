/*
 * Chooses the wording and colours of the status line, then draws it. Four screens have a fixed
 * line; the others describe the position, with move number and side while the game goes on and the
 * result after it. drawStatusLine does not use secondColour or gameOver, which are there for other
 * readers of the line.
 */
#include "control/pass_display.h"

#include <cstdio>

#include "screen/panels.h"
#include "screen/text_pool.h"

namespace kelpo {

namespace {
// The pool text must take one number, followed by a string exactly when a word is given.
std::string formatted(Text format, int n, const char* word = nullptr) {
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
    // Both sides are counted, so a side that must pass does not end the game.
    if (mobilityOf(p, BLACK) + mobilityOf(p, WHITE) != 0) {
        // With 60 squares empty this is move 1, with 59 move 2.
        const int number = 61 - p.emptyCount;
        if (p.sideToMove == BLACK)
            set(formatted(Text::StatusMove, number, poolText(Text::Black)), 0, 0, 7, 7);
        else
            set(formatted(Text::StatusMove, number, poolText(Text::White)), 15, 15, 9, 9);
        return l;
    }
    l.gameOver = true;
    const int b = discsOf(p, BLACK), w = discsOf(p, WHITE);
    if (b > w)
        set(formatted(Text::StatusBlackWins, b - w), 0, 0, 7, 7);
    else if (w > b)
        set(formatted(Text::StatusWhiteWins, w - b), 15, 15, 9, 9);
    else
        set(poolText(Text::StatusDraw), 0, 15, 2, 10);
    return l;
}

void drawStatusLine(Screen& s, const StatusLine& line) {
    drawStatusBox(s, line.text.c_str(), line.textColour, line.fill, line.stipple);
}

}  // namespace kelpo
