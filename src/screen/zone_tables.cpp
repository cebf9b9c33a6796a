#include "screen/zone_tables.h"

#include <cstddef>

#include "screen/input_devices.h"

// Labels use THIN_SPACE (0x89) for fine spacing; kept as a separate literal so that no hex
// escape swallows the letter after it.
#define TS "\x89"

namespace kelpo {

namespace {

using namespace modes;

constexpr int16_t colours(int face, int light) {
    return int16_t(light << 8 | face);
}
constexpr int16_t GREY = colours(7, 15), GREEN = colours(2, 10), RED = colours(12, 13);
constexpr int16_t PAGE_COLOURS[5] = {0, GREY, colours(4, 12), colours(5, 13), GREEN};

constexpr HotZone zone(int x1, int y1, int x2, int y2, int16_t colour, int16_t modeSet, int key,
                       int command, int style, const char* text, int align, int page = 0) {
    return HotZone{int16_t(x1), int16_t(y1),   int16_t(x2),   int16_t(y2),      colour,
                   modeSet,     int16_t(page), int16_t(key),  int16_t(command), int16_t(style),
                   0,           text,          int16_t(align)};
}

constexpr HotZone keyOnly(int16_t modeSet, int key, int command) {
    return zone(-1, -1, -1, -1, 0, modeSet, key, command, 0, "", 0);
}

constexpr HotZone end() {
    return zone(ZONE_END, 0, 0, 0, 0, 0, -1, 0, 0, "", 0);
}

template <std::size_t N>
struct Builder {
    std::array<HotZone, N> rows{};
    std::size_t n = 0;
    constexpr void add(const HotZone& z) { rows[n++] = z; }
};

constexpr int16_t menuKey(int page, int row) {
    return page == 1   ? keys::f(row)
           : page == 2 ? keys::shiftF(row)
           : page == 3 ? keys::ctrlF(row)
                       : keys::altF(row);
}

// A menu row and its blank twin, which covers the modes where the row is not live.
template <std::size_t N>
struct Menu {
    Builder<N>& b;
    int page;
    constexpr HotZone row(int n, int16_t modeSet, const char* label, int command, int style = 3,
                          bool withKey = true) const {
        return zone(477, 14 * n, 639, 14 * n + 13, PAGE_COLOURS[page], modeSet,
                    withKey ? menuKey(page, n) : -1, command, style, label, 0, page);
    }
    constexpr void add(int n, int16_t modeSet, const char* label, int command, int style = 3) {
        b.add(row(n, modeSet, label, command, style));
    }
    constexpr void blank(int n, int16_t modeSet, bool withKey = true) {
        b.add(row(n, modeSet, "", 0, 3, withKey));
    }
};

constexpr auto buildMainZones() {
    Builder<MAIN_ZONE_ROWS + 1> b;
    using namespace keys;
    const int16_t PLAY = BOARD | RECORD | SETUP | SPARE;

    // Modifiers held alone switch the menu page.
    b.add(keyOnly(ALL, SHIFT_HELD, 1002));
    b.add(keyOnly(ALL, CTRL_HELD, 1003));
    b.add(keyOnly(ALL, ALT_HELD, 1004));
    // Menu tabs.
    b.add(zone(477, 0, 516, 13, GREY, ALL, -1, 1011, 3, "", 1));
    b.add(zone(518, 0, 557, 13, colours(5, 13), ALL, -1, 1013, 3, "Ctr", 1));
    b.add(zone(559, 0, 598, 13, GREEN, ALL, -1, 1014, 3, "Alt", 1));
    b.add(zone(600, 0, 639, 13, colours(4, 12), ALL, -1, 1012, 3, "Sft", 1));
    // The board cursor.
    b.add(keyOnly(PLAY, UP, 1021));
    b.add(keyOnly(PLAY, LEFT, 1022));
    b.add(keyOnly(PLAY, DOWN, 1023));
    b.add(keyOnly(PLAY, RIGHT, 1024));
    // Typed coordinates.
    for (int c = '1'; c <= '8'; ++c) b.add(keyOnly(BOARD, c, 1000 + c));
    for (int c = 'A'; c <= 'H'; ++c) {
        b.add(keyOnly(BOARD, c, 1000 + c));
        b.add(keyOnly(BOARD, c + 32, 1000 + c));
    }
    // Exit.
    b.add(zone(0, 0, 74, 13, colours(4, 12), BOARD | DATABASE | SPARE | ANALYSIS, ESC, 2001, 3,
               "Exit", 1));
    b.add(zone(0, 0, 74, 13, colours(4, 12), RECORD | SETUP, -1, 2001, 3, "Exit", 1));
    // Moving through the game.
    b.add(zone(453, 25, 467, 45, GREY, BOARD, HOME, 2011, 3, "\xB7", 1));
    b.add(zone(453, 55, 467, 75, GREY, BOARD, PGUP, 2012, 3, "\xB5", 1));
    b.add(keyOnly(BOARD, BACKSPACE, 2012));
    b.add(zone(453, 85, 467, 105, GREY, BOARD, PGDN, 2013, 3, "\xB6", 1));
    b.add(zone(453, 115, 467, 135, GREY, BOARD, END, 2014, 3, "\xB8", 1));
    // The analysed game's strip.
    b.add(zone(298, 27, 321, 40, GREY, ANALYSIS, HOME, 2051, 3, "\xB7", 1));
    b.add(zone(333, 27, 356, 40, GREY, ANALYSIS, LEFT, 2052, 3, "\x91", 1));
    b.add(zone(368, 27, 391, 40, GREY, ANALYSIS, RIGHT, 2053, 3, "\x92", 1));
    b.add(zone(403, 27, 426, 40, GREY, ANALYSIS, END, 2054, 3, "\xB8", 1));
    for (int i = 0; i < 20; ++i)
        b.add(zone(175 + 59 * (i % 5), 55 + 62 * (i / 5), 223 + 59 * (i % 5), 113 + 62 * (i / 5), 0,
                   ANALYSIS, -1, 2060 + i, 0, "", 0));

    // Menu page 1: the plain function keys.
    Menu<MAIN_ZONE_ROWS + 1> m1{b, 1};
    m1.add(1, ALL, TS TS "F1   H" TS "E" TS "L" TS "P  KELPO 5.3", 2100);
    m1.add(2, BOARD, TS TS "F2   Nuova Partita", 2110);
    m1.blank(2, ALL & ~BOARD);
    m1.add(3, ALL, TS TS "F3   Mosse Legali", 2120);
    m1.add(4, BOARD, TS TS "F4   Archivio Mosse", 2130);
    m1.blank(4, ALL & ~BOARD);
    m1.add(5, BOARD, TS TS "F5   Miglior valore", 2141);
    m1.blank(5, ALL & ~BOARD);
    m1.add(6, BOARD, TS TS "F6   Tutti i valori", 2142);
    m1.blank(6, ALL & ~BOARD);
    m1.add(7, BOARD, TS TS "F7   Win / Lose / Draw", 2143);
    m1.add(7, ANALYSIS, TS TS "F7   Analisi W" TS "/" TS "L" TS "/" TS "D", 2153);
    m1.blank(7, ALL & ~(BOARD | ANALYSIS));
    m1.add(8, BOARD, TS TS "F8   Tutti i  W" TS "/" TS "L" TS "/" TS "D", 2144);
    m1.blank(8, ALL & ~BOARD);
    m1.add(9, BOARD, TS TS "F9   Miglior Finale", 2145);
    m1.add(9, ANALYSIS, TS TS "F9   Analisi del Finale", 2155);
    m1.blank(9, ALL & ~(BOARD | ANALYSIS));
    m1.add(10, BOARD, "F\xD0  " TS TS TS "Tutti i Finali", 2146);
    m1.blank(10, ALL & ~BOARD);
    m1.add(11, ALL, "F\xD1  " TS TS TS "Vedi Contromosse", 2160);
    m1.blank(12, ALL);

    // Page 2: Shift and the function keys, with the buttons of the same commands.
    Menu<MAIN_ZONE_ROWS + 1> m2{b, 2};
#define SHIFT(n) TS "\xBA" TS n "   "
    m2.add(1, ALL, SHIFT("\xC4") "Umano - Umano", 2203);
    m2.add(2, ALL, SHIFT("\xC5") "KELPO - Umano", 2206);
    m2.add(3, ALL, SHIFT("\xC6") "Umano - KELPO", 2209);
    m2.add(4, ALL, SHIFT("\xC7") "KELPO - KELPO", 2212);
    m2.add(5, ALL, SHIFT("\xC8") "Livello di Gioco", 2220);
    b.add(zone(607, 227, 635, 254, GREY, ALL, -1, 2600, 7, "", 0));
    {
        constexpr const char* levelLabels[10] = {
            TS TS "6\xF8", TS TS "7\xF8", TS TS "8\xF8", TS TS "9\xF8", "\xD0\xF8",
            "\xD1\xF8",    "\xD2\xF8",    "\xD3\xF8",    "\xD4\xF8",    "\xD5\xF8"};
        for (int i = 0; i < 10; ++i)
            b.add(zone(481 + 24 * (i % 5), 227 + 14 * (i / 5), 504 + 24 * (i % 5),
                       240 + 14 * (i / 5), GREY, ALL, -1, 2606 + i, 3, levelLabels[i], 0));
    }
    m2.add(6, BOARD | SETUP, SHIFT("\xC9") "Passo Forzato", 2225);
    m2.blank(6, ALL & ~(BOARD | SETUP));
    m2.add(7, ALL, SHIFT("\xCA") "RS232  On" TS TS TS "/" TS TS TS "Off", 2231);
    b.add(zone(481, 422, 556, 435, GREY, ALL, altF(3), 2231, 7, "\x8E\x8E\x8E\x8E\x8E\x8E\x8F", 1));
    m2.add(8, ALL, SHIFT("\xCB") "Parametri RS232", 2233);
    m2.add(9, ALL, SHIFT("\xCC") "Tempo max Nero", 2241);
    b.add(zone(71, 444, 177, 475, GREY, ALL, shiftF(9), 2241, 0, "", 0));
    m2.add(10, ALL, SHIFT("\xCD") "Tempo max Bianco", 2242);
    b.add(zone(229, 444, 335, 475, GREY, ALL, shiftF(10), 2242, 0, "", 0));
    m2.add(11, ALL, SHIFT("\xCE") "Start" TS "/" TS "Stop tempo", 2243);
    b.add(zone(182, 448, 224, 472, GREY, ALL, shiftF(11), 2243, 7, "", 0));
    m2.add(12, ALL, SHIFT("\xCF") "Sonoro  On" TS TS TS "/" TS TS TS "Off", 2250);
    b.add(zone(559, 422, 635, 435, GREY, ALL, shiftF(12), 2250, 7, "\x8E\x8F " TS, 1));
#undef SHIFT

    // Page 3: Ctrl.
    Menu<MAIN_ZONE_ROWS + 1> m3{b, 3};
#define CTRL(n) TS "\xBB" TS n "   "
    m3.add(1, BOARD, CTRL("\xC4") "Crea un Referto", 2310);
    m3.add(1, RECORD, CTRL("\xC4") "Esegui il Referto", 2311, 1);
    b.add(keyOnly(RECORD, ESC, 2311));
    m3.b.add(m3.row(1, SETUP | DATABASE | SPARE | ANALYSIS, "", 0, 3, false));
    m3.add(2, BOARD, CTRL("\xC5") "Crea una Tavola", 2320);
    m3.add(2, SETUP, CTRL("\xC5") "Utilizza Tavola", 2321, 1);
    b.add(keyOnly(SETUP, ESC, 2321));
    m3.b.add(m3.row(2, RECORD | DATABASE | SPARE | ANALYSIS, "", 0, 3, false));
    m3.add(3, BOARD, CTRL("\xC6") "Carica da File", 2330);
    m3.blank(3, ALL & ~BOARD);
    m3.add(4, ALL, CTRL("\xC7") "Tipo di Output", 2340);
    b.add(zone(482, 439, 555, 475, GREY, ALL, ctrlF(4), 2340, 0, "", 0));
    m3.add(5, ALL, CTRL("\xC8") "Salva su File.PCX", 2350);
    b.add(zone(559, 438, 596, 476, GREY, ALL, ctrlF(5), 2350, 7, "", 0));
    m3.add(6, ALL, CTRL("\xC9") "Salva File ASCII", 2360);
    b.add(zone(598, 438, 635, 476, GREY, ALL, ctrlF(6), 2360, 7, "", 0));
    const int16_t PARKING = BOARD | DATABASE | ANALYSIS;
    m3.add(7, PARKING, CTRL("\xCA") "Parcheggia Ref.", 2371);
    m3.blank(7, ALL & ~PARKING);
    m3.add(8, BOARD, CTRL("\xCB") "Recupera Referto", 2372);
    m3.blank(8, ALL & ~BOARD);
    for (int i = 0; i < 6; ++i)
        b.add(zone(481 + 22 * i, 313, 501 + 22 * i, 333, GREY, PARKING, -1, 2373 + i, 7, "", 1));
    m3.add(9, PARKING, CTRL("\xCC") "Nomi di Aperture", 2381);
    m3.blank(9, ALL & ~PARKING);
    b.add(zone(4, 395, 27, 408, GREY, PARKING, ctrlF(9), 2381, 3, "\xB0", 1));
    m3.add(10, ALL, CTRL("\xCD") "Torneo / Note", 2382);
    b.add(zone(4, 411, 27, 424, GREY, ALL, ctrlF(10), 2382, 3, "\xB1", 1));
    m3.add(11, ALL, CTRL("\xCE") "Nome del NERO", 2383);
    b.add(zone(4, 427, 27, 440, GREY, ALL, ctrlF(11), 2383, 3, "\xB2", 1));
    m3.add(12, ALL, CTRL("\xCF") "Nome del BIANCO", 2384);
    b.add(zone(379, 427, 402, 440, GREY, ALL, ctrlF(12), 2384, 3, "\xB3", 1));
#undef CTRL

    // Page 4: Alt.
    Menu<MAIN_ZONE_ROWS + 1> m4{b, 4};
#define ALT(n) TS "\xBC" TS n "   "
    m4.blank(1, PLAY);
    m4.add(1, DATABASE | ANALYSIS, ALT("\xC4") "Scacchiera", 2410);
    b.add(zone(0, 16, 36, 43, GREY, DATABASE | ANALYSIS, altF(1), 2410, 7, "", 0));
    m4.blank(2, RECORD | SETUP | DATABASE | SPARE);
    m4.add(2, BOARD | ANALYSIS, ALT("\xC5") "Archivio Partite", 3001);
    b.add(zone(0, 16, 36, 43, GREY, BOARD, altF(2), 3001, 7, "", 0));
    b.add(zone(38, 16, 74, 43, GREY, ANALYSIS, altF(2), 3001, 7, "", 0));
    m4.add(3, BOARD | DATABASE, ALT("\xC6") "Analisi Partita", 2430);
    m4.blank(3, ALL & ~(BOARD | DATABASE));
    b.add(zone(38, 16, 74, 43, GREY, BOARD | DATABASE, altF(3), 2430, 7, "", 0));
    m4.add(4, PLAY, ALT("\xC7") "Ruota la Vista", 2440);
    b.add(zone(0, 48, 74, 129, GREY, PLAY, -1, 2441, 7, "Sud" TS TS, 0));
    b.add(zone(0, 134, 74, 215, GREY, PLAY, -1, 2442, 7, "Est" TS, 0));
    b.add(zone(0, 220, 74, 301, GREY, PLAY, -1, 2443, 7, "Nord" TS, 0));
    b.add(zone(0, 306, 74, 387, GREY, PLAY, -1, 2444, 7, "Ovest", 0));
    m4.add(4, DATABASE, ALT("\xC7") "Ruota la Vista", 2445);
    b.add(zone(453, 320, 467, 340, GREY, DATABASE, altF(4), 2445, 3, "\x90", 1));
    m4.add(4, ANALYSIS, ALT("\xC7") "Ruota la Vista", 2446);
    b.add(zone(438, 27, 461, 40, GREY, ANALYSIS, altF(4), 2446, 3, "\x90", 1));
    m4.add(5, ALL, ALT("\xC8") "Gioco Casuale", 2450);
    m4.add(6, ALL, ALT("\xC9") "Valore di Taglio", 2455);
    m4.add(7, ALL, ALT("\xCA") "Mossa \x92 Db mosse", 2460);
    m4.add(8, ALL, ALT("\xCB") "Elimina Ramo Db", 2465);
    m4.add(9, ALL, ALT("\xCC") "Compatta Albero", 2470);
    m4.add(10, ALL, ALT("\xCD") "Auto-Save KELPO", 2480);
    b.add(zone(615, 313, 635, 333, GREY, ALL, altF(10), 2480, 7, "", 1));
    m4.blank(11, ALL);
    m4.add(12, ALL, ALT("\xCF") "E N G L I S H" TS TS, 2490);
#undef ALT

    // The database screen.
    b.add(zone(90, 27, 113, 40, GREY, DATABASE, HOME, 3002, 3, "\xB7", 1));
    b.add(zone(125, 27, 148, 40, GREY, DATABASE, PGUP, 3003, 3, "\xBF\x93", 1));
    b.add(zone(160, 27, 183, 40, GREY, DATABASE, UP, 3004, 3, "\x93", 1));
    b.add(zone(195, 27, 218, 40, GREY, DATABASE, DOWN, 3005, 3, "\x94", 1));
    b.add(zone(230, 27, 253, 40, GREY, DATABASE, PGDN, 3006, 3, "\xBF\x94", 1));
    b.add(zone(265, 27, 288, 40, GREY, DATABASE, END, 3007, 3, "\xB8", 1));
    b.add(zone(368, 27, 391, 40, GREY, DATABASE, -1, 3010, 3, "\xB0", 1));
    b.add(zone(403, 27, 426, 40, GREY, DATABASE, -1, 3011, 3, "\xB2", 1));
    b.add(zone(438, 27, 461, 40, GREY, DATABASE, -1, 3012, 3, "\xB3", 1));
    for (int j = 0; j < 16; ++j)
        b.add(zone(7, 67 + 11 * j, 462, 75 + 11 * j, GREY, DATABASE, -1, 3021 + j, 0, "", 1));
    b.add(zone(453, 260, 467, 280, GREY, DATABASE, LEFT, 3052, 3, "\x91", 1));
    b.add(zone(453, 290, 467, 310, GREY, DATABASE, RIGHT, 3053, 3, "\x92", 1));
    for (int i = 0; i < 10; ++i)
        b.add(zone(174 + 55 * (i % 5), 258 + 63 * (i / 5), 224 + 55 * (i % 5), 318 + 63 * (i / 5),
                   GREY, DATABASE, -1, 3060 + i, 0, "", 0));

    // The squares of the main board, numbered as the screen shows them.
    for (int sq = 0; sq < 64; ++sq) {
        const int r = sq / 8, c = sq % 8;
        b.add(zone(96 + 44 * c, 22 + 44 * r, 139 + 44 * c, 65 + 44 * r, 0, PLAY, -1, 4000 + sq, 0,
                   "", 0));
    }

    // Keys of the game screens.
    b.add(keyOnly(BOARD, ENTER, 4101));
    b.add(keyOnly(RECORD, ENTER, 4102));
    b.add(keyOnly(SETUP, ENTER, 4104));
    b.add(keyOnly(SETUP, SPACE, 4110));
    b.add(keyOnly(SETUP, '0', 4110));
    b.add(keyOnly(SETUP, '1', 4111));
    b.add(keyOnly(SETUP, '2', 4112));
    b.add(keyOnly(RECORD, DEL, 4132));
    b.add(keyOnly(RECORD, BACKSPACE, 4132));
    b.add(keyOnly(RECORD, SPACE, 4132));
    for (int c = '0'; c <= '9'; ++c) b.add(keyOnly(RECORD, c, 4100 + c));

    b.add(end());
    return b;
}

constexpr auto mainBuilt = buildMainZones();
static_assert(mainBuilt.n == MAIN_ZONE_ROWS + 1, "the main table has 301 rows and its end");

constexpr HotZone dialog(int x1, int y1, int x2, int y2, int16_t colour, int key, const char* text,
                         int command) {
    return zone(x1, y1, x2, y2, colour, BOARD, key, command, 3, text, 1);
}

// Raise, lower, confirm, cancel: the small number dialogs share their buttons.
constexpr std::array<HotZone, 5> numberDialog(int raise, int lower, int confirm, int cancel) {
    return {dialog(346, 280, 360, 293, GREY, keys::UP, "\x93", raise),
            dialog(366, 280, 380, 293, GREY, keys::DOWN, "\x94", lower),
            dialog(386, 280, 400, 293, GREEN, keys::ENTER, "\xC3", confirm),
            dialog(406, 280, 420, 293, RED, keys::ESC, "\xB9", cancel), end()};
}

constexpr auto buildFileDialogZones() {
    Builder<FILE_DIALOG_ROWS + 1> b;
    const int16_t none = -1;
    b.add(dialog(none, none, none, none, GREY, keys::HOME, "\xB7", 8001));
    b.add(dialog(none, none, none, none, GREY, keys::PGUP, "\xB5", 8002));
    b.add(dialog(none, none, none, none, GREY, keys::UP, "\x93", 8003));
    b.add(dialog(none, none, none, none, GREY, keys::DOWN, "\x94", 8004));
    b.add(dialog(none, none, none, none, GREY, keys::PGDN, "\xB6", 8005));
    b.add(dialog(none, none, none, none, GREY, keys::END, "\xB8", 8006));
    b.add(dialog(none, none, none, none, GREEN, keys::ENTER, "\xC3", 8013));
    b.add(dialog(none, none, none, none, RED, keys::ESC, "\xB9", 8027));
    for (int i = 0; i < 32; ++i)
        b.add(zone(none, none, none, none, 0, BOARD, -1, 8030 + i, 0, "", 0));
    b.add(keyOnly(BOARD, keys::ENTER, 8013));
    b.add(end());
    return b;
}

constexpr auto fileDialogBuilt = buildFileDialogZones();
static_assert(fileDialogBuilt.n == FILE_DIALOG_ROWS + 1);

}  // namespace

std::array<HotZone, MAIN_ZONE_ROWS + 1> mainZones = mainBuilt.rows;

const std::array<HotZone, 10> rs232Zones = {
    dialog(400, 110, 440, 123, GREY, '0', "COM1", 7061),
    dialog(400, 124, 440, 137, GREY, '9', "COM2", 7062),
    dialog(350, 110, 390, 123, GREY, '3', "300", 7063),
    dialog(350, 124, 390, 137, GREY, '6', "600", 7064),
    dialog(350, 138, 390, 151, GREY, '1', "1200", 7065),
    dialog(350, 152, 390, 165, GREY, '2', "2400", 7066),
    dialog(350, 166, 390, 179, GREY, '4', "4800", 7067),
    dialog(400, 145, 440, 158, GREEN, keys::ENTER, "\xC3", 7068),
    dialog(400, 166, 440, 179, RED, keys::ESC, "\xB9", 7069),
    end()};

const std::array<HotZone, 5> scoreZones = numberDialog(7201, 7202, 7203, 7204);
const std::array<HotZone, 5> cutValueZones = numberDialog(7221, 7222, 7223, 7224);
const std::array<HotZone, 5> timeLimitZones = numberDialog(7041, 7042, 7043, 7047);

const std::array<HotZone, 6> yesNoZones = {dialog(337, 280, 372, 293, GREEN, 'S', "Si" TS, 7031),
                                           keyOnly(BOARD, 's', 7031),
                                           dialog(380, 280, 415, 293, RED, 'N', "No", 7032),
                                           keyOnly(BOARD, 'n', 7032),
                                           keyOnly(BOARD, keys::ESC, 7032),
                                           end()};

const std::array<HotZone, 4> helpPageZones = {
    dialog(539, 438, 578, 451, GREEN, keys::PGUP, "\xBF\x93", 7301),
    dialog(579, 438, 618, 451, GREEN, keys::PGDN, "\xBF\x94", 7302),
    dialog(499, 438, 538, 451, RED, keys::ESC, "\xB9", 7303), end()};

const std::array<HotZone, FILE_DIALOG_ROWS + 1> fileDialogZones = fileDialogBuilt.rows;

void setYesNoKeys(HotZone* table, const char* yesLabel, const char* noLabel) {
    const int16_t yes = int16_t(uint8_t(yesLabel[0])), no = int16_t(uint8_t(noLabel[0]));
    table[0].key = yes;
    table[1].key = int16_t(yes + 32);
    table[2].key = no;
    table[3].key = int16_t(no + 32);
}

}  // namespace kelpo
