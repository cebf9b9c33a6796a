// The board cursor: a plus mark on the main board and on the four orientation boards, kept in
// the main board's view coordinates.
#pragma once

#include <cstdint>

namespace kelpo {

// View coordinates 0..7. previousRow and previousColumn are where the mark stands now; row and
// column are where the next moveCursor puts it (callers set them, moveCursor catches up).
struct BoardCursor {
    int16_t previousRow = 0;
    int16_t previousColumn = 0;
    int16_t row = 0;
    int16_t column = 0;
};

}  // namespace kelpo
