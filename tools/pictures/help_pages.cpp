// The two help pages of each language, shown at (16, 24) and 608 x 432 pixels each:
// K5MASK61 and K5MASK62 in Italian, K5MASK81 and K5MASK82 in English. The help pages (F1) save
// and restore exactly that rectangle, and their three buttons (PgUp, PgDn, Esc) are drawn over
// the page at (499 .. 618, 438 .. 451), so each page leaves that corner to them.
//
// Adding a picture to the archive: write a function that draws it on a Canvas at its place on
// the screen (screen coordinates), cut its rectangle with Canvas::cut, and push it with its
// name and place in the add... function of its screen's file; drawAllPictures (pictures.cpp)
// calls each of those in archive order. The tests in tests/pictures list the names the program
// asks for and the area each must cover.
//
// A page is two columns of rows: headings, lines of text, and lines that start with the key
// caps of the keys they name.
#include <algorithm>
#include <cstring>
#include <string>

#include "pictures/pictures.h"
#include "pictures/shared_parts.h"
#include "screen/font.h"
#include "screen/key_cap.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

// The corners are inclusive: 623 - 16 + 1 = 608 wide and 455 - 24 + 1 = 432 high.
constexpr int PAGE_X1 = 16, PAGE_Y1 = 24, PAGE_X2 = 623, PAGE_Y2 = 455;
// These work out to 70, 32 and 328. TOP is the base row of a column's first text, not the top of
// its letters.
constexpr int TOP = PAGE_Y1 + 46, LEFT_X = PAGE_X1 + 16, RIGHT_X = PAGE_X1 + 312;

// A row of a column: a heading ('#'), text (' '), or key caps and text ('k': the caps'
// labels in `keys`, separated by '|').
struct Row {
    // column() treats a kind other than '#' and 'k' as a paragraph, so a mistyped kind shows its
    // text but no caps.
    char kind;
    // Read for 'k' rows only, where it must not be null; the other rows pass an empty string.
    const char* keys;
    const char* text;
};

// Draws the parts that every page shares. It has to run before column(), because the plate and the
// white well are filled rectangles that would cover text already drawn.
void pageFrame(Canvas& c, const char* title, const char* pageNumber, const char* hint) {
    c.raised(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2, GREY, 2);
    c.sunken(PAGE_X1 + 6, PAGE_Y1 + 6, PAGE_X2 - 6, PAGE_Y1 + 24, BLUE);
    c.text(title, (PAGE_X1 + PAGE_X2) / 2, PAGE_Y1 + 20, 1, YELLOW);
    c.text(pageNumber, PAGE_X2 - 12, PAGE_Y1 + 20, 2, CYAN);
    // The well spans rows 54 .. 431, so column text has to stay above row 431. The strip below it
    // holds the hint and the page buttons.
    c.sunken(PAGE_X1 + 6, PAGE_Y1 + 30, PAGE_X2 - 6, PAGE_Y2 - 24, WHITE);
    // The line between the columns.
    c.vline(RIGHT_X - 8, PAGE_Y1 + 38, PAGE_Y2 - 32, GREY);
    // The hint starts at x 26 and must end before x 499, where the program draws its buttons over
    // the page.
    c.text(hint, PAGE_X1 + 10, PAGE_Y2 - 8, 0, BLUE);
}

// Wide enough for x 32 .. 307 on the left, clear of the dividing line at x 320, and 328 .. 603 on
// the right, inside the well that ends at x 617.
constexpr int COLUMN_WIDTH = 276;

// Draws a paragraph in lines that fit the column, breaking at blanks.
int paragraph(Canvas& c, int x, int y, const char* text) {
    // line holds the words accepted so far and word the one being read. A word joins the line only
    // at the blank or the ending zero after it, when its full width is known.
    std::string line, word;
    // Captures y by reference, so each line drawn moves the base row that paragraph() finally
    // returns. Three lines starting at y = 84 stand on 84, 95 and 106, and 117 is returned for the
    // next row.
    auto flush = [&] {
        c.text(line.c_str(), x, y, 0, BLACK);
        y += 11;
        line.clear();
    };
    // The loop has no condition because the ending zero must pass through the body like a blank;
    // otherwise the last word would be lost. The break below ends it.
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            const std::string tried = line.empty() ? word : line + " " + word;
            // The test for an empty line matters for a word wider than the column: it gets a line
            // to itself, unbroken, instead of an empty line being drawn before it.
            if (!line.empty() && textWidth(tried.c_str()) > COLUMN_WIDTH) {
                flush();
                line = word;
            } else {
                line = tried;
            }
            word.clear();
            if (*p == 0) break;
        } else {
            word += *p;
        }
    }
    // Draws the last line, which no later word pushed out. An empty text draws nothing and returns
    // y unchanged.
    if (!line.empty()) flush();
    return y;
}

void column(Canvas& c, int x, std::initializer_list<Row> rows) {
    int y = TOP;
    for (const Row& r : rows) {
        if (r.kind == '#') {
            // Sets a heading apart from the row above; the first heading of a column needs no gap.
            if (y > TOP) y += 7;
            c.text(r.text, x, y, 0, RED);
            // The underline sits two rows below the base row and ends at the text's last pixel
            // column, hence the - 1.
            c.hline(x, x + textWidth(r.text) - 1, y + 2, RED);
            y += 14;
        } else if (r.kind == 'k') {
            // The caps stand on a base line below the text line's, so they clear the row above.
            y += 3;
            // Moves right from cap to cap, while x stays at the column's edge for the rows that
            // follow.
            int kx = x;
            char label[16];
            for (const char* k = r.keys; *k;) {
                const char* bar = std::strchr(k, '|');
                std::size_t n = bar ? std::size_t(bar - k) : std::strlen(k);
                // Leaves room for the ending zero, so a cap takes at most 15 characters. The
                // longest label on these pages, F1..F12, has 7.
                if (n > sizeof label - 1) n = sizeof label - 1;
                // The label is copied out because drawKeyCap is given a zero-terminated string,
                // while in keys it may be followed by '|' and more labels.
                std::memcpy(label, k, n);
                label[n] = 0;
                // One glyph sits in the narrow cap; a longer label keeps 4 pixels of the top
                // face on either side.
                const int w = n == 1 ? 24 : std::max(24, textWidth(label) + 21);
                // For a row reached with y = 100, y is now 103: the caps stand on row 114, their
                // text on 107, and the next row starts at 127.
                drawKeyCap(c.screen(), int16_t(kx), int16_t(y + 11), int16_t(kx + w), 0x0709, label,
                           1);
                // Leaves a small gap between caps. Four one-glyph caps advance 4 * 27 = 108
                // pixels, so the row's text starts at x + 112.
                kx += w + 3;
                k += n;
                // Steps over the separator. After the last label k rests on the ending zero, which
                // ends the loop.
                if (*k == '|') ++k;
            }
            c.text(r.text, kx + 4, y + 4, 0, BLACK);
            y += 24;
        } else {
            // Takes over the y that paragraph() returns, because the number of lines depends on
            // the text's width.
            y = paragraph(c, x, y, r.text);
        }
    }
}

// Each page is drawn on a fresh Canvas, so nothing carries over from another. Accented letters are
// single bytes of the program's font, as \x8A in "cos'\x8A". A hex escape takes in every hex digit
// after it, so one followed directly by a letter a .. f or a digit needs the string split there.
std::vector<uint8_t> helpPage61() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Aiuto", "1/2", "PgDn: pagina 2      Esc: chiude");
    // Three headings and four key rows take 56 + 108 pixels, which leaves at most 19 text lines
    // before the last cap's base passes row 430, the last one inside the well.
    column(c, LEFT_X,
           {{'#', "", "Che cos'\x8A KELPO"},
            {' ', "",
             "KELPO 5.3 gioca e analizza Othello: contro di voi, contro se stesso, o tiene "
             "partita e orologi tra due persone. Sceglie le mosse dal libro di aperture e con "
             "la ricerca, d\x85 il valore di ogni mossa, calcola i finali esatti, analizza una "
             "partita intera, sfoglia un archivio di partite e gioca con un altro computer "
             "sulla linea seriale."},
            {'#', "", "Muoversi sulla scacchiera"},
            {'k', "\x93|\x94|\x91|\x92", "spostano il cursore"},
            {'k', "\xC3", "gioca la casella del cursore"},
            {' ', "",
             "Un clic su una casella la gioca subito; la mossa si pu\x95 anche scrivere: f5, F5 "
             "o 5f. Chi non ha mosse passa con Invio o con un clic."},
            {'k', "\xB7|\xB5|\xB6|\xB8", "si muovono nella partita"},
            {' ', "",
             "Le mosse ritirate restano in memoria e si possono rigiocare finch\x82 non se ne "
             "gioca un'altra."},
            {'#', "", "Uscire"},
            {'k', "\xB9", "chiede \"Chiudo il programma ?\""}});
    // F1..F12 is one label, as only '|' separates caps; it gets a wide cap, while the one-byte
    // labels below it get the narrow 24-pixel one.
    column(c, RIGHT_X,
           {{'#', "", "Il menu a destra"},
            {' ', "", "Dodici righe, una per tasto F1..F12, in quattro pagine:"},
            {'k', "F1..F12", "gioco, analisi, aiuto"},
            {'k', "\xBA", "giocatori, livello, orologi"},
            {'k', "\xBB", "referto, tavola, file, nomi"},
            {'k', "\xBC", "archivio, libro, lingua"},
            {' ', "",
             "Tenendo premuto Maiusc, Ctrl o Alt si vede la sua pagina finch\x82 lo si tiene; "
             "un clic su Sft, Ctr o Alt in alto la tiene ferma. Una riga vuota non vale sulla "
             "schermata attuale."},
            {'#', "", "Aiuto e interruzioni"},
            {'k', "\xC4", "queste due pagine"},
            {' ', "",
             "Il tasto destro del mouse tenuto su un bottone spiega cosa fa, finch\x82 non lo si "
             "rilascia."},
            {'k', "\xB9", "ferma una ricerca"},
            {' ', "", "KELPO gioca allora il meglio trovato e la partita diventa Umano - Umano."}});
    // Cuts the same rectangle that pageFrame filled with its plate, so none of the black
    // background ends up in the picture.
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

// Second Italian page. Its rows match those of helpPage82 one for one, with the same key labels,
// so a change to a key or a row here belongs there too.
std::vector<uint8_t> helpPage62() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Aiuto", "2/2", "PgUp: pagina 1      PgDn o Esc: chiude");
    // Two labels in one row are keys pressed together in some rows and alternatives in others, as
    // with the two time limits; only the row's text tells which.
    column(c, LEFT_X,
           {{'#', "", "Le schermate"},
            {' ', "", "Sulla scacchiera si gioca e si analizza con F5..F10."},
            {'k', "\xBB|\xC4", "referto: i numeri delle mosse"},
            {'k', "\xBB|\xC5", "tavola: si dispongono le pedine"},
            {'k', "\xBC|\xC5", "archivio delle partite"},
            {'k', "\xBC|\xC6", "analisi della partita"},
            {'k', "\xBC|\xC4", "torna alla scacchiera"},
            {'#', "", "Livelli e orologi"},
            {' ', "",
             "A livello 0 KELPO gioca con il suo orologio; ai livelli 6..15 a profondit\x85 "
             "fissa. Con 15 caselle vuote o meno calcola sempre il finale."},
            {'k', "\xBA|\xC8", "livello successivo"},
            {'k', "\xBA|\xCC|\xCD", "tempo massimo NERO, BIANCO"},
            {'k', "\xBA|\xCE", "avvia o ferma gli orologi"}});
    // The tightest column for text: three headings and five key rows leave room for 16 lines in
    // its three paragraphs. Check the height after lengthening the passage on the files.
    column(c, RIGHT_X,
           {{'#', "", "Il libro di aperture"},
            {' ', "",
             "KELPO gioca le mosse del libro finch\x82 la partita lo segue. Il valore di "
             "taglio sceglie le mosse buone, Gioco Casuale varia tra di esse."},
            {'k', "\xBC|\xCA", "aggiunge la mossa del cursore"},
            {'k', "\xBC|\xCB", "toglie un ramo"},
            {'k', "\xBC|\xCC", "compatta il libro"},
            {'#', "", "I file"},
            {' ', "",
             "K5Config.Dat tiene impostazioni e partita, scritto dopo ogni comando con "
             "Auto-Save (Alt+F10). K5Albero.Dat \x8A il libro. Le partite si salvano come testo "
             "(Ctrl+F6) e si ricaricano (Ctrl+F3), le immagini come PCX (Ctrl+F5). K5THOR.DBA "
             "\x8A l'archivio, K5APRE.Dat i nomi delle aperture, K5HELP.Dat e K5Frasi.dat "
             "l'aiuto e l'inglese."},
            {'#', "", "La linea seriale"},
            {'k', "\xBA|\xCA", "accende o spegne la linea"},
            {'k', "\xBA|\xCB", "porta e velocit\x85"},
            {' ', "",
             "Le mosse viaggiano come lettera e cifra; con KELPO - Umano il programma gioca "
             "contro l'altro computer."}});
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

// The English counterpart of helpPage61, with the same rows and key labels in the same order. Only
// the words differ, so the columns can end at different heights and each language has to be
// checked on its own.
std::vector<uint8_t> helpPage81() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Help", "1/2", "PgDn: page 2      Esc: close");
    column(
        c, LEFT_X,
        {{'#', "", "What KELPO is"},
         {' ', "",
          "KELPO 5.3 plays and analyses Othello: against you, against itself, or it keeps "
          "the game and the clocks between two people. It picks its moves from its opening "
          "book and by search, values every move, solves endgames exactly, analyses a "
          "whole game, browses a database of games and plays another computer over the "
          "serial link."},
         {'#', "", "Moving on the board"},
         {'k', "\x93|\x94|\x91|\x92", "move the cursor"},
         {'k', "\xC3", "plays the cursor's square"},
         {' ', "",
          "A click on a square plays it at once; a move can also be typed: f5, F5 or 5f. "
          "A side without a move passes with Enter or a click."},
         {'k', "\xB7|\xB5|\xB6|\xB8", "move through the game"},
         {' ', "", "Moves taken back are kept and can be replayed until another move is played."},
         {'#', "", "Leaving"},
         {'k', "\xB9", "asks \"Quit the program ?\""}});
    // The menu rows and the explanation of held keys describe the program's menu in prose. Nothing
    // ties them to the menu itself, so a change there must be carried into this text and the
    // Italian one by hand.
    column(c, RIGHT_X,
           {{'#', "", "The menu on the right"},
            {' ', "", "Twelve rows, one per key F1..F12, on four pages:"},
            {'k', "F1..F12", "play, analysis, help"},
            {'k', "\xBA", "players, level, clocks"},
            {'k', "\xBB", "record, set-up, files, names"},
            {'k', "\xBC", "database, book, language"},
            {' ', "",
             "Holding Shift, Ctrl or Alt shows its page for as long as it is held; a click on "
             "Sft, Ctr or Alt at the top keeps the page. A blank row does nothing on the "
             "screen shown."},
            {'#', "", "Help and interruptions"},
            {'k', "\xC4", "these two pages"},
            {' ', "",
             "The right mouse button held on a button explains what it does until it is "
             "released."},
            {'k', "\xB9", "stops a search"},
            {' ', "", "KELPO then plays the best move found and the game becomes Human - Human."}});
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

// The hint differs from the first page's because PgDn closes the help here instead of turning the
// page.
std::vector<uint8_t> helpPage82() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Help", "2/2", "PgUp: page 1      PgDn or Esc: close");
    // The figures in the text, such as levels 6..15 and 15 empty squares, are plain words rather
    // than values taken from the program; keep them equal in both languages.
    column(c, LEFT_X,
           {{'#', "", "The screens"},
            {' ', "", "On the board you play and analyse with F5..F10."},
            {'k', "\xBB|\xC4", "record sheet: move numbers"},
            {'k', "\xBB|\xC5", "set-up: place the discs"},
            {'k', "\xBC|\xC5", "the game database"},
            {'k', "\xBC|\xC6", "the game analysis"},
            {'k', "\xBC|\xC4", "back to the board"},
            {'#', "", "Levels and clocks"},
            {' ', "",
             "At level 0 KELPO plays on its clock; at levels 6..15 to a fixed depth. With 15 "
             "empty squares or fewer it always solves the endgame."},
            {'k', "\xBA|\xC8", "next level"},
            {'k', "\xBA|\xCC|\xCD", "time limit of BLACK, WHITE"},
            {'k', "\xBA|\xCE", "start or stop the clocks"}});
    // File names and key combinations appear inside the paragraph as ordinary text. They wrap at
    // blanks only, so a name is never split between two lines.
    column(c, RIGHT_X,
           {{'#', "", "The opening book"},
            {' ', "",
             "KELPO plays the book's moves as long as the game follows it. The cut value "
             "picks the good moves, Random Play varies among them."},
            {'k', "\xBC|\xCA", "adds the cursor's move"},
            {'k', "\xBC|\xCB", "removes a branch"},
            {'k', "\xBC|\xCC", "compacts the book"},
            {'#', "", "The files"},
            {' ', "",
             "K5Config.Dat keeps the settings and the game, written after every command with "
             "Auto-Save (Alt+F10). K5Albero.Dat is the book. Games are saved as text "
             "(Ctrl+F6) and loaded back (Ctrl+F3), pictures as PCX (Ctrl+F5). K5THOR.DBA is "
             "the database, K5APRE.Dat the opening names, K5HELP.Dat and K5Frasi.dat the help "
             "and the English."},
            {'#', "", "The serial link"},
            {'k', "\xBA|\xCA", "switches the link on or off"},
            {'k', "\xBA|\xCB", "port and speed"},
            {' ', "",
             "Moves travel as a letter and a digit; with KELPO - Human the program plays the "
             "other computer."}});
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

}  // namespace

// Appends the pages in archive order, Italian before English. The place given with each picture
// must be the top left corner of its cut; otherwise the page would appear shifted from where its
// Canvas coordinates put it.
void addHelpPages(PictureList& out) {
    out.push_back({"K5MASK61", PAGE_X1, PAGE_Y1, helpPage61()});
    out.push_back({"K5MASK62", PAGE_X1, PAGE_Y1, helpPage62()});
    out.push_back({"K5MASK81", PAGE_X1, PAGE_Y1, helpPage81()});
    out.push_back({"K5MASK82", PAGE_X1, PAGE_Y1, helpPage82()});
}

}  // namespace kelpo::pictures
