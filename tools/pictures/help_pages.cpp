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
// The pages here are plain placeholders: each page has its own function, to be replaced by the
// page's drawing.
#include "pictures/pictures.h"
#include "pictures/shared_parts.h"

namespace kelpo::pictures {

using namespace colour;

namespace {

constexpr int PAGE_X1 = 16, PAGE_Y1 = 24, PAGE_X2 = 623, PAGE_Y2 = 455;

void pageFrame(Canvas& c, const char* title, const char* pageNumber) {
    c.raised(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2, GREY, 2);
    c.sunken(PAGE_X1 + 6, PAGE_Y1 + 6, PAGE_X2 - 6, PAGE_Y1 + 24, BLUE);
    c.text(title, (PAGE_X1 + PAGE_X2) / 2, PAGE_Y1 + 20, 1, YELLOW);
    c.text(pageNumber, PAGE_X2 - 12, PAGE_Y1 + 20, 2, CYAN);
    c.sunken(PAGE_X1 + 6, PAGE_Y1 + 30, PAGE_X2 - 6, PAGE_Y2 - 24, WHITE);
}

std::vector<uint8_t> helpPage61() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Aiuto", "1/2");
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

std::vector<uint8_t> helpPage62() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Aiuto", "2/2");
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

std::vector<uint8_t> helpPage81() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Help", "1/2");
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

std::vector<uint8_t> helpPage82() {
    Canvas c(BLACK);
    pageFrame(c, "KELPO 5.3  -  Help", "2/2");
    return c.cut(PAGE_X1, PAGE_Y1, PAGE_X2, PAGE_Y2);
}

}  // namespace

void addHelpPages(PictureList& out) {
    out.push_back({"K5MASK61", PAGE_X1, PAGE_Y1, helpPage61()});
    out.push_back({"K5MASK62", PAGE_X1, PAGE_Y1, helpPage62()});
    out.push_back({"K5MASK81", PAGE_X1, PAGE_Y1, helpPage81()});
    out.push_back({"K5MASK82", PAGE_X1, PAGE_Y1, helpPage82()});
}

}  // namespace kelpo::pictures
