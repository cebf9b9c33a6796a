// Where an analysis shows its window: the frame, the "Esc" key cap a click on which stops the
// search, and the line beside it. The clocks, which poll for that click, ask the same rectangle.
#pragma once

namespace kelpo {

struct AnalysisWindowLayout {
    static constexpr int X1 = 180, Y1 = 400, X2 = 500, Y2 = 434;
    static constexpr int FRAME = 15, FILL = 7, BORDER = 7, SHADOW = 5;
    static constexpr int KEY_X1 = 200, KEY_X2 = 247, KEY_BASE_Y = 426, KEY_COLOURS = 0x0C04;
    // The key's top face starts a little below its drawn top line.
    static constexpr int KEY_TOP_Y = 408;
    static constexpr int TEXT_X = 260, TEXT_Y = 421;

    static constexpr bool onStopKey(int x, int y) {
        return x >= KEY_X1 && x <= KEY_X2 && y >= KEY_TOP_Y && y <= KEY_BASE_Y;
    }
};

}  // namespace kelpo
