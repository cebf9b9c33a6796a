// The drawing board of the picture generator: an in-memory screen in the program's palette, the
// few compound shapes the pictures share (bevels, wells, enlarged text, text-art icons), and the
// cut that turns a rectangle of it into a PCX image.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/headless_platform.h"
#include "screen/screen.h"

namespace kelpo::pictures {

// Palette roles the pictures keep to.
namespace colour {
constexpr int BLACK = 0, BLUE = 1, GREEN = 2, TEAL = 3, RED = 4, MAGENTA = 5, BROWN = 6, GREY = 7,
              DARK = 8, MID = 9, LIGHT_GREEN = 10, CYAN = 11, PINK = 12, ROSE = 13, YELLOW = 14,
              WHITE = 15;
}

class Canvas {
  public:
    explicit Canvas(int background = colour::BLACK);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Screen& screen() { return screen_; }
    int at(int x, int y) const { return video_.at(x, y); }

    void fill(int x1, int y1, int x2, int y2, int c);
    void pixel(int x, int y, int c);
    void disc(int cx, int cy, int r, int c);
    void stipple(int x1, int y1, int x2, int y2, int c);
    void hline(int x1, int x2, int y, int c) { fill(x1, y, x2, y, c); }
    void vline(int x, int y1, int y2, int c) { fill(x, y1, x, y2, c); }
    void frame(int x1, int y1, int x2, int y2, int c);

    // Light from the top left, as on the buttons: a raised plate has its light edge top and
    // left and its dark edge bottom and right; a well the other way round. width is the bevel's.
    void raised(int x1, int y1, int x2, int y2, int face, int width = 1, int light = colour::WHITE,
                int dark = colour::DARK);
    void sunken(int x1, int y1, int x2, int y2, int face, int width = 1, int light = colour::WHITE,
                int dark = colour::DARK);
    // The edges only, the inside left alone.
    void bevel(int x1, int y1, int x2, int y2, bool up, int width = 1, int light = colour::WHITE,
               int dark = colour::DARK);

    // drawText of the program; y is the text line's bottom row.
    void text(const char* s, int x, int y, int align, int c);
    // The program's font enlarged scale times; x, y and align as for text().
    void bigText(const char* s, int x, int y, int align, int c, int scale);
    // Text-art rows: every character listed in `ink` paints its colour, others are left alone.
    struct Ink {
        char key;
        int colour;
    };
    void art(int x, int y, std::initializer_list<const char*> rows, std::initializer_list<Ink> ink);

    // A board of 8 x 8 cells of `cell` pixels with its grid, top-left line at (x, y); discs
    // from a 64-character map ('X' black, 'O' white, anything else empty).
    void miniBoard(int x, int y, int cell, const char* discs, int board = colour::GREEN,
                   int radius = -1);

    // The PCX image of a rectangle with the standard palette in its header.
    std::vector<uint8_t> cut(int x1, int y1, int x2, int y2);

  private:
    HeadlessVideo video_;
    DevicePlatform machine_{Devices{&video_}};
    Screen screen_{machine_};
};

}  // namespace kelpo::pictures
