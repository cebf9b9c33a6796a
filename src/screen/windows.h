// Framed windows drawn over the screen, and the saved blocks that bring back what was under
// them when they close.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace kelpo {

// The screen bytes under a rectangle, widened to whole bytes (multiples of 8 pixels): the
// bounds, then for planes 3, 2, 1, 0 every row top to bottom with its bytes right to left.
struct SavedBlock {
    int16_t leftColumn = 0, top = 0, rightColumn = 0, bottom = 0;
    std::vector<uint8_t> bytes;
    int32_t paragraphs = 0;  // what the block takes of the block memory
    ~SavedBlock();
};

// Null when the block memory could not be had.
using BlockHandle = std::unique_ptr<SavedBlock>;

// Memory the saved blocks may take at once, in 16-byte paragraphs; negative for no limit
// beyond the machine's. The whole program shares one budget, as it shared the DOS memory.
void setBlockMemoryLimit(int32_t paragraphs);
int32_t blockMemoryInUse();

// Corners in any order. The rectangle is kept to the screen.
BlockHandle saveBlock(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Block memory taken for something other than a screen area (a dialog's list), given back when
// the handle goes; null when the budget has no room for it.
BlockHandle reserveBlockMemory(int32_t paragraphs);
// Puts the bytes back where they came from and frees the block; a null handle does nothing.
void restoreBlock(Screen& s, BlockHandle handle);

// Saves what the window and its shadow will cover, then draws it; null (and nothing drawn)
// when the block could not be saved, in which case the caller leaves out its dialog.
BlockHandle openWindow(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t light,
                       int16_t frame, int16_t face, int16_t shadow);
// The same frame with an upper and a lower pane and a band for buttons on the right.
BlockHandle openSplitWindow(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            int16_t light, int16_t frame, int16_t face, int16_t shadow);
// Windows nest: close them in the reverse order of opening.
void closeWindow(Screen& s, BlockHandle handle);

// Closes its window when it goes out of scope, so that every way out of a dialog puts the
// screen back; nested guards close in the reverse order of opening by themselves.
class WindowGuard {
  public:
    WindowGuard(Screen& s, BlockHandle handle) : s_(s), handle_(std::move(handle)) {}
    ~WindowGuard() { close(); }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;
    // False when the window could not be opened.
    explicit operator bool() const { return handle_ != nullptr; }
    void close() { closeWindow(s_, std::move(handle_)); }

  private:
    Screen& s_;
    BlockHandle handle_;
};

// The large overlays (the quit question, the help pages) keep the screen under them in a
// picture file instead of memory; it is rewritten on every use and deleted at shutdown.
constexpr const char* SWAP_FILE_NAME = "K5$$$$$$.SWP";

// Saves the rectangle to the swap file with the program's palette; false when it could not be
// written, and then there is nothing to load back.
bool saveToSwapFile(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    const std::string& path = SWAP_FILE_NAME);
// Draws the swap file back with its top-left corner at (x, y), leaving the palette alone.
bool loadFromSwapFile(Screen& s, int16_t x, int16_t y, const std::string& path = SWAP_FILE_NAME);
void deleteSwapFile(const std::string& path = SWAP_FILE_NAME);

}  // namespace kelpo
