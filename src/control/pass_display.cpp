#include "control/pass_display.h"

#include <cstdio>

#include "control/game_control.h"
#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {
std::string moveLine(int number, const char* side) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Mossa n\xF8 %d al %s\x89", number, side);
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
            set("Inserisci Referto", 0, 15, 3, 11);
            return l;
        case ScreenMode::SetUp:
            set("Inserisci le Pedine", 0, 15, 2, 10);
            return l;
        case ScreenMode::Database:
            set("Data Base K5THOR.DBA", 0, 15, 5, 13);
            return l;
        case ScreenMode::Analysis:
            set("Analisi globale", 0, 15, 3, 11);
            return l;
        default:
            break;
    }
    if (mobilityOf(p, BLACK) + mobilityOf(p, WHITE) != 0) {
        const int number = 61 - p.emptyCount;
        if (p.sideToMove == BLACK)
            set(moveLine(number, "NERO"), 0, 0, 7, 7);
        else
            set(moveLine(number, "BIANCO"), 15, 15, 9, 9);
        return l;
    }
    l.gameOver = true;
    const int b = discsOf(p, BLACK), w = discsOf(p, WHITE);
    char buf[32];
    if (b > w) {
        std::snprintf(buf, sizeof buf, "NERO vince di %d", b - w);
        set(buf, 0, 0, 7, 7);
    } else if (w > b) {
        std::snprintf(buf, sizeof buf, "BIANCO vince di %d", w - b);
        set(buf, 15, 15, 9, 9);
    } else {
        set("Partita Pari", 0, 15, 2, 10);
    }
    l.gameOver = true;
    return l;
}

void drawStatusLine(Screen& s, const StatusLine& line) {
    hideMouse(s);
    fillRect(s, 482, 258, 634, 281, line.fill);
    if (line.stipple != line.fill) ditherRect(s, 482, 258, 634, 270, line.stipple);
    drawText(s, line.text.c_str(), 558, 268, 1, line.textColour, -1);
    showMouse(s);
}

void drawDiscBar(Screen& s, int black, int empty, int white) {
    struct Part {
        int count, edge, fill;
        bool stipple;
    };
    const Part parts[3] = {{black, 9, 0, false}, {empty, 10, 2, false}, {white, 15, 7, true}};
    hideMouse(s);
    fillRect(s, 482, 304, 633, 308, 8);
    int kinds = 0;
    for (const Part& p : parts) kinds += p.count != 0;
    int x = 482;
    int drawn = 0;
    for (const Part& p : parts) {
        if (p.count == 0) continue;
        ++drawn;
        int right = 633;
        if (drawn < kinds) {
            if (kinds == 2)
                right = 484 + p.count * 232 / 100;
            else if (drawn == 1)
                right = 484 + p.count * 228 / 100;
            else
                right = x + 1 + p.count * 228 / 100;  // P + 3 + empties share
        }
        // x .. right, one pixel left between parts
        fillRect(s, int16_t(x), 304, int16_t(right), 308, int16_t(p.edge));
        if (p.stipple)
            ditherRect(s, int16_t(x + 1), 305, int16_t(right), 308, int16_t(p.fill));
        else
            fillRect(s, int16_t(x + 1), 305, int16_t(right), 308, int16_t(p.fill));
        x = right + 2;
    }
    showMouse(s);
}

void drawTwoDigitNumber(Screen& s, int value, int x, int y, int on, int off) {
    static constexpr uint8_t patterns[11] = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B,
                                             0x5F, 0x72, 0x7F, 0x7B, 0x00};
    const int first = value < 0 ? 10 : (value / 10 == 0 ? 10 : value / 10 % 10);
    const int second = value < 0 ? 10 : value % 10;
    hideMouse(s);
    for (int k = 0; k < 2; ++k) {
        const int bits = patterns[k == 0 ? first : second];
        const int dx = x + 12 * k;
        auto seg = [&](int bit, int x1, int y1, int x2, int y2) {
            fillRect(s, int16_t(dx + x1), int16_t(y + y1), int16_t(dx + x2), int16_t(y + y2),
                     int16_t(bits & bit ? on : off));
        };
        seg(0x01, 1, -5, 5, -5);
        seg(0x02, 0, -9, 1, -6);
        seg(0x04, 0, -4, 1, -1);
        seg(0x08, 1, 0, 5, 0);
        seg(0x10, 5, -4, 6, -1);
        seg(0x20, 5, -9, 6, -6);
        seg(0x40, 1, -10, 5, -10);
    }
    showMouse(s);
}

void drawCounts(Screen& s, const Position& p) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", p.emptyCount);
    hideMouse(s);
    drawText(s, buf, 629, 298, 2, 15, 20 * 16 + 8);
    drawText(s, "Caselle Vuote", 487, 298, 0, 15, -1);
    showMouse(s);
    drawTwoDigitNumber(s, discsOf(p, BLACK), 40, 457, 0, 7);
    drawTwoDigitNumber(s, discsOf(p, WHITE), 349, 457, 15, 9);
}

void drawMobilities(Screen& s, const Position& p) {
    drawTwoDigitNumber(s, mobilityOf(p, BLACK), 40, 472, 0, 7);
    drawTwoDigitNumber(s, mobilityOf(p, WHITE), 349, 472, 15, 9);
}

}  // namespace kelpo
