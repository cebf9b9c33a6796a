// The program explains itself: a right click on a button shows the help entry of its command in
// a small window, and the help command shows two pages of pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/hot_zones.h"
#include "screen/pcx.h"
#include "screen/windows.h"

namespace kelpo {

constexpr const char* HELP_FILE_NAME = "K5HELP.Dat";

// The part of a help line shown in the language: English from column 50 when the line is
// longer than that, otherwise the Italian columns 0..45.
std::string helpLinePart(std::string_view line, int16_t language);

struct HelpEntry {
    bool found = false;
    std::string title;
    std::vector<std::string> body;
};

// The entry of `code` ("[dddd]" header lines, several of which may share one entry; the title;
// the body up to the next "[" line), at most maxLines of body, in the language.
HelpEntry readHelpEntry(const std::string& helpFile, int16_t code, int16_t language, int maxLines);

// The entry of `code` from the help file in a window near the pointer, in the language given
// (1 Italian, 2 English); returns once no mouse button is down.
void showHelp(Screen& s, Command code, int16_t language,
              const std::string& helpFile = HELP_FILE_NAME,
              const std::string& archive = PICTURE_ARCHIVE);

// The two help pages of the language; PgUp, PgDn and Esc move through them, and the screen
// under them comes back from the swap file.
void showHelpPages(Screen& s, int16_t language, const std::string& archive = PICTURE_ARCHIVE,
                   const std::string& swapFile = SWAP_FILE_NAME);

// What pollInput calls on a right click: the entry in the language of the moment.
class HelpPopup final : public HelpHandler {
  public:
    explicit HelpPopup(const int16_t& language, std::string helpFile = HELP_FILE_NAME)
        : language_(language), helpFile_(std::move(helpFile)) {}
    void showHelp(Screen& s, Command command) override {
        kelpo::showHelp(s, command, language_, helpFile_);
    }

  private:
    const int16_t& language_;
    std::string helpFile_;
};

}  // namespace kelpo
