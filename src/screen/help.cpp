/*
 * Finds a command's entry in the help text file and shows it in a window near the pointer, and
 * separately pages through two help pictures. HelpReader hands out lines and remembers the end of
 * the file; readHelpEntry goes from header to title to body, and showHelp lays the result out
 * through drawEntry. showHelpPages does not use the text file: it saves the screen area, runs its
 * own loop on pollInput and puts the area back. The waits in both end when the program is
 * quitting.
 */
#include "screen/help.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "base/file_read.h"
#include "screen/font.h"
#include "screen/input_devices.h"
#include "screen/key_cap.h"
#include "screen/text_line.h"
#include "screen/zone_tables.h"

namespace kelpo {

namespace {

constexpr int ITALIAN_COLUMNS = 46, ENGLISH_COLUMN = 50;

// Lines of the help file; ended once the file has nothing more to give.
class HelpReader {
  public:
    explicit HelpReader(const std::string& path) : f_(openRegularFile(path, false)) {}
    ~HelpReader() {
        if (f_) std::fclose(f_);
    }
    HelpReader(const HelpReader&) = delete;
    HelpReader& operator=(const HelpReader&) = delete;
    bool open() const { return f_ != nullptr; }
    // False at the end of the file: no line was there to read.
    bool next() {
        if (ended_) return false;
        // One byte is read ahead and put back, which tells a blank line in the middle from the end
        // of the file.
        const int c = std::fgetc(f_);
        if (c == EOF) return end();
        std::ungetc(c, f_);
        readTextLine(f_, line);
        // Only control bytes were left: that is the end too.
        if (line[0] == 0 && std::feof(f_)) return end();
        return true;
    }
    bool ended() const { return ended_; }
    bool startsWith(const char* text) const {
        return std::strncmp(line, text, std::strlen(text)) == 0;
    }
    TextLineBuffer line{};

  private:
    // The line is cleared too, so after the end startsWith no longer matches the last header read.
    bool end() {
        ended_ = true;
        line[0] = 0;
        return false;
    }
    std::FILE* f_;
    bool ended_ = false;
};

void waitForRelease(Screen& s) {
    int16_t buttons = 0, x = -1, y = -1;
    mouseState(s, buttons, x, y);
    while (buttons != 0 && !quitting(s)) {
        pumpEvents(s);
        mouseState(s, buttons, x, y);
    }
}

void drawEntry(Screen& s, const HelpEntry& entry, int tx, int ty) {
    if (!entry.found) return;
    drawKeyCap(s, int16_t(tx), int16_t(ty), int16_t(tx + 38), 0x0709, entry.title.c_str(), 1);
    ty += 20;
    for (const auto& line : entry.body) {
        drawText(s, line.c_str(), int16_t(tx), int16_t(ty), 0, 0, -1);
        ty += 12;
    }
}

}  // namespace

std::string helpLinePart(std::string_view line, int16_t language) {
    // A line of 50 characters or fewer has no English part, so its first 46 are shown in either
    // language.
    if (language == 2 && line.size() > std::size_t(ENGLISH_COLUMN))
        return std::string(line.substr(ENGLISH_COLUMN));
    return std::string(line.substr(0, ITALIAN_COLUMNS));
}

HelpEntry readHelpEntry(const std::string& helpFile, int16_t code, int16_t language, int maxLines) {
    HelpEntry entry;
    HelpReader in(helpFile);
    if (!in.open()) return entry;
    char header[8];
    // Code 42 looks for "[0042]". The remainder lies between -9999 and 9999, so the longest header
    // has seven characters and just fits with its closing zero.
    std::snprintf(header, sizeof header, "[%04d]", code % 10000);
    while (in.next() && !in.startsWith(header)) {
    }
    if (in.ended()) return entry;
    // Headers that follow directly share this entry; the first line not opening with "[" is the
    // title.
    while (in.next() && in.startsWith("[")) {
    }
    if (in.ended() || in.startsWith("[")) return entry;
    entry.found = true;
    entry.title = helpLinePart(in.line, language);
    in.next();
    while (!in.ended() && !in.startsWith("[") && int(entry.body.size()) < maxLines) {
        entry.body.push_back(helpLinePart(in.line, language));
        in.next();
    }
    return entry;
}

void showHelp(Screen& s, Command code, int16_t language, const std::string& helpFile,
              const std::string& archive) {
    int16_t buttons = 0, x = 0, y = 0;
    mouseState(s, buttons, x, y);
    // These shifts keep the window of 330 by 150 on the screen: a pointer at x 600 puts it at 264
    // to 594, and one at y 470 is held to 440 and moved to 284, so it ends at 434.
    if (x > 440)
        x = int16_t(x - 336);
    else if (x > 220)
        x = int16_t(x - 165);
    if (y > 440) y = 440;
    if (y > 230) y = int16_t(y - 156);
    // Without a mouse there is no pointer to place it by.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    WindowGuard window(s, openWindow(s, x, y, int16_t(x + 330), int16_t(y + 150), 11, 3, 3, 5));
    if (window) {
        PointerHidden hidden(s);
        showPicture(s, "K5Mask32", x + 250, y + 8, false, archive);
        // Body lines go on while their base line is above 450.
        const int firstBody = y + 50;
        // The division rounds up: with y 0 the first base line is 50, and 411 / 12 gives 34 lines,
        // the last at 446.
        const int maxLines = firstBody < 450 ? (450 - firstBody + 11) / 12 : 0;
        // The parameter code hides the function of the same name, hence the qualified call. The
        // offset y + 30 and the 20 that drawEntry adds below the title make up the 50 in
        // firstBody.
        drawEntry(s, readHelpEntry(helpFile, kelpo::code(code), language, maxLines), x + 16,
                  y + 30);
    }
    // Waits even when no window was opened; otherwise the button still held would ask for help
    // again at the next poll.
    waitForRelease(s);
}

void showHelpPages(Screen& s, int16_t language, const std::string& archive,
                   const std::string& swapFile) {
    hideMouse(s);
    // Where the swap file cannot be written the screen is kept in block memory instead; with
    // neither the pages are not shown, so that nothing under them is lost.
    const bool saved = saveToSwapFile(s, 16, 24, 623, 455, swapFile);
    BlockHandle held = saved ? nullptr : saveBlock(s, 16, 24, 623, 455);
    if (!saved && !held) {
        showMouse(s);
        return;
    }
    // PgDn on page 2 takes page to 3 and so closes the help, while PgUp on page 1 shows that page
    // again.
    for (int page = 1; page <= 2;) {
        char name[16];
        // Language 1 gives K5MASK61 and K5MASK62, language 2 gives K5MASK81 and K5MASK82.
        std::snprintf(name, sizeof name, "K5MASK%d%d", 2 * language + 4, page);
        showPicture(s, name, 16, 24, false, archive);
        showMouse(s);
        // Each page starts from a fresh copy with nothing marked as drawn, because the new picture
        // has covered the buttons.
        std::array<HotZone, helpPageZones.size()> zones = helpPageZones;
        invalidateZones(zones.data());
        Command code = Command::None;
        while (code == Command::None && !quitting(s))
            code = pollInput(s, zones.data(), ScreenMode::Board, 0, 0).command;
        hideMouse(s);
        if (code == Command::HelpPageUp && page > 1) --page;
        if (code == Command::HelpPageDown) ++page;
        if (code == Command::HelpClose || code == Command::None) break;
    }
    if (saved)
        loadFromSwapFile(s, 16, 24, swapFile);
    else
        restoreBlock(s, std::move(held));
    showMouse(s);
}

}  // namespace kelpo
