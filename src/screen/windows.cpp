/*
 * Opens framed windows over the screen and puts back what they covered. Opening saves the area
 * under the window and its shadow into a block, then draws the frame from filled rectangles;
 * closing writes the block back and gives it up. Blocks are charged against a shared memory count,
 * and an opening that would pass the limit returns null with nothing drawn. Larger areas can go
 * through a PCX swap file instead.
 */
#include "screen/windows.h"

#include <cstdio>
#include <new>
#include <utility>

#include "screen/input_devices.h"
#include "screen/pcx.h"

namespace kelpo {

namespace {
// Negative means no limit. Both numbers count paragraphs, the unit in which blocks are charged.
int32_t memoryLimit = -1;
int32_t memoryInUse = 0;

void line(Screen& s, int ax, int ay, int bx, int by, int16_t colour) {
    fillRect(s, int16_t(ax), int16_t(ay), int16_t(bx), int16_t(by), colour);
}

// The outer edge and the shadow, shared by both kinds of window.
void drawEdge(Screen& s, int x1, int y1, int x2, int y2, int16_t light) {
    // Top and left lines stop one pixel short, so the top right and bottom left corners belong to
    // the dark sides.
    line(s, x1, y1, x2 - 1, y1, light);
    line(s, x1, y1 + 1, x1, y2 - 1, light);
    line(s, x1, y2, x2, y2, 8);
    line(s, x2, y1, x2, y2 - 1, 8);
}

void drawShadow(Screen& s, int x1, int y1, int x2, int y2, int shadow) {
    // With 0 the strips below would have reversed corners, which fillRect swaps, and black would
    // cover the window's own bottom and right edges.
    if (shadow == 0) return;
    // The bottom strip includes the corner; the right strip therefore ends at y2.
    line(s, x1 + shadow, y2 + 1, x2 + shadow, y2 + shadow, 0);
    line(s, x2 + 1, y1 + shadow, x2 + shadow, y2, 0);
}
}  // namespace

SavedBlock::~SavedBlock() {
    memoryInUse -= paragraphs;
}

void setBlockMemoryLimit(int32_t paragraphs) {
    memoryLimit = paragraphs;
}
int32_t blockMemoryInUse() {
    return memoryInUse;
}

BlockHandle saveBlock(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Video* video = s.platform.video();
    // Columns are whole bytes of eight pixels: x1 = 13 gives column 1, so saving starts at pixel
    // 8. Corners are taken as unsigned and ordered as in fillRect, so the saved area follows what
    // the drawing can touch.
    uint16_t left = uint16_t(uint16_t(x1) / 8), right = uint16_t(uint16_t(x2) / 8);
    uint16_t top = uint16_t(y1), bottom = uint16_t(y2);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Whatever lies off the screen (a shadow past the right edge) is not saved.
    if (left >= SCREEN_BYTES_PER_ROW || top >= SCREEN_HEIGHT) return nullptr;
    if (right >= SCREEN_BYTES_PER_ROW) right = SCREEN_BYTES_PER_ROW - 1;
    if (bottom >= SCREEN_HEIGHT) bottom = SCREEN_HEIGHT - 1;

    const int columns = right - left + 1, rows = bottom - top + 1;
    // A quarter of the bytes of one plane, plus 2: 10 columns by 100 rows cost 252.
    const int32_t paragraphs = uint16_t(columns * rows) / 4 + 2;
    if (memoryLimit >= 0 && memoryInUse + paragraphs > memoryLimit) return nullptr;
    BlockHandle block(new (std::nothrow) SavedBlock);
    if (!block) return nullptr;
    try {
        block->bytes.resize(size_t(columns) * size_t(rows) * SCREEN_PLANES);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The field and the total are raised together, because the destructor subtracts the field from
    // the total.
    block->paragraphs = paragraphs;
    memoryInUse += paragraphs;
    block->leftColumn = int16_t(left);
    block->top = int16_t(top);
    block->rightColumn = int16_t(right);
    block->bottom = int16_t(bottom);

    if (!video) return block;  // no screen: the block holds zeros
    // A visible pointer would be saved with the background and come back as a stray image on
    // restoring.
    const PointerHidden hidden(s);
    size_t i = 0;
    // Planes go from high to low, rows downwards, columns from right to left. restoreBlock reads
    // the bytes back by a running index alone, so both loops must keep the same order.
    for (int plane = SCREEN_PLANES - 1; plane >= 0; --plane)
        for (int y = top; y <= bottom; ++y)
            for (int c = right; c >= left; --c)
                block->bytes[i++] = readPlaneByte(*video, plane, y, c);
    return block;
}

// Charges the count for memory that holds no picture; the claim ends when the handle is destroyed.
BlockHandle reserveBlockMemory(int32_t paragraphs) {
    if (memoryLimit >= 0 && memoryInUse + paragraphs > memoryLimit) return nullptr;
    BlockHandle block(new (std::nothrow) SavedBlock);
    if (!block) return nullptr;
    block->paragraphs = paragraphs;
    block->bottom = -1;  // no rows: restoring it writes nothing
    memoryInUse += paragraphs;
    return block;
}

// The handle is passed by value, so the caller hands the block over, and without a video device it
// is given up unrestored.
void restoreBlock(Screen& s, BlockHandle handle) {
    Video* video = s.platform.video();
    if (!handle || !video) return;
    const SavedBlock& b = *handle;
    const PointerHidden hidden(s);
    size_t i = 0;
    for (int plane = SCREEN_PLANES - 1; plane >= 0; --plane)
        for (int y = b.top; y <= b.bottom; ++y)
            for (int c = b.rightColumn; c >= b.leftColumn; --c)
                writePlaneByte(*video, plane, y, c, b.bytes[i++]);
    video->markDirty();
}

BlockHandle openWindow(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t light,
                       int16_t frame, int16_t face, int16_t shadow) {
    // Saving comes first, since the drawing below destroys the background, and takes in the
    // shadow's extent. A null result must be checked by the caller.
    BlockHandle block = saveBlock(s, x1, y1, int16_t(x2 + shadow), int16_t(y2 + shadow));
    if (!block) return nullptr;
    const PointerHidden hidden(s);
    drawEdge(s, x1, y1, x2, y2, light);
    // Frame band.
    line(s, x1 + 1, y1 + 1, x2 - 1, y1 + 2, frame);
    line(s, x1 + 1, y2 - 2, x2 - 1, y2 - 1, frame);
    // The side bands are three pixels wide, the top and bottom ones two high. With the edges this
    // leaves a face from x1 + 5 to x2 - 5: columns 5 to 94 of a window from 0 to 99.
    line(s, x1 + 1, y1 + 3, x1 + 3, y2 - 3, frame);
    line(s, x2 - 3, y1 + 3, x2 - 1, y2 - 3, frame);
    // Sunk inner edge.
    line(s, x1 + 4, y1 + 3, x2 - 4, y1 + 3, 0);
    line(s, x1 + 4, y1 + 4, x1 + 4, y2 - 3, 0);
    line(s, x1 + 5, y2 - 3, x2 - 4, y2 - 3, light);
    line(s, x2 - 4, y1 + 4, x2 - 4, y2 - 4, light);
    line(s, x1 + 5, y1 + 4, x2 - 5, y2 - 4, face);
    drawShadow(s, x1, y1, x2, y2, shadow);
    return block;
}

// The lower pane has a fixed face of 12 rows and the button band 21 columns; the upper pane takes
// the rest. Its face needs y2 - y1 of at least 34 and x2 - x1 of at least 28, or its corners would
// cross and fillRect would paint over the frame.
BlockHandle openSplitWindow(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            int16_t light, int16_t frame, int16_t face, int16_t shadow) {
    BlockHandle block = saveBlock(s, x1, y1, int16_t(x2 + shadow), int16_t(y2 + shadow));
    if (!block) return nullptr;
    const PointerHidden hidden(s);
    drawEdge(s, x1, y1, x2, y2, light);
    // Frame bands: top, between the panes, bottom, left, and the button band on the right.
    line(s, x1 + 1, y1 + 1, x2 - 1, y1 + 2, frame);
    line(s, x1 + 4, y2 - 28, x2 - 22, y2 - 17, frame);
    line(s, x1 + 1, y2 - 2, x2 - 1, y2 - 1, frame);
    line(s, x1 + 1, y1 + 3, x1 + 3, y2 - 3, frame);
    line(s, x2 - 21, y1 + 3, x2 - 1, y2 - 3, frame);
    // Upper pane.
    line(s, x1 + 4, y1 + 3, x2 - 22, y1 + 3, 0);
    line(s, x1 + 4, y1 + 4, x1 + 4, y2 - 29, 0);
    line(s, x1 + 5, y2 - 29, x2 - 22, y2 - 29, light);
    line(s, x2 - 22, y1 + 4, x2 - 22, y2 - 30, light);
    // Lower pane.
    line(s, x1 + 4, y2 - 16, x2 - 22, y2 - 16, 0);
    line(s, x1 + 4, y2 - 15, x1 + 4, y2 - 3, 0);
    line(s, x1 + 5, y2 - 3, x2 - 22, y2 - 3, light);
    line(s, x2 - 22, y2 - 15, x2 - 22, y2 - 4, light);
    // Faces.
    line(s, x1 + 5, y1 + 4, x2 - 23, y2 - 30, face);
    line(s, x1 + 5, y2 - 15, x2 - 23, y2 - 4, face);
    drawShadow(s, x1, y1, x2, y2, shadow);
    return block;
}

// Overlapping windows must be closed in reverse order of opening, since each block holds the
// screen as it was when its window opened, earlier windows included.
void closeWindow(Screen& s, BlockHandle handle) {
    restoreBlock(s, std::move(handle));
}

bool saveToSwapFile(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    const std::string& path) {
    return savePcx(s, path, x1, y1, x2, y2, standardPcxPalette());
}

bool loadFromSwapFile(Screen& s, int16_t x, int16_t y, const std::string& path) {
    // The palette stored in the file is not loaded, so the colours in use stay. A missing or
    // undecodable file gives false.
    return showPcxFile(s, path, x, y, false) == PcxStatus::Drawn;
}

void deleteSwapFile(const std::string& path) {
    // The result is ignored, so a file that does not exist is no error.
    std::remove(path.c_str());
}

}  // namespace kelpo
