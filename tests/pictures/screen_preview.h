// Whole screens composed from the archive as the program draws them: the pictures at their
// places, the buttons of the main zone table for a screen mode and menu page, and the boards,
// texts, digits and bars the main loop writes over them, for a game given as a transcript.
#pragma once

#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "screen/screen.h"

namespace kelpo::test {

struct PreviewState {
    int mode = 1;           // ScreenMode
    int page = 1;           // menu page
    std::string moves;      // transcript played from the start
    int currentIndex = -1;  // -1: the end of the transcript
    std::string openingName, notes, blackName, whiteName;
    bool linkOn = false, soundOn = true;
    int outputType = 40;
    int parked = 0;                 // parking slots shown in use (the current position)
    bool withAnalysisRows = false;  // sample rows in the analysis list
};

class ScreenPreview {
  public:
    explicit ScreenPreview(const std::vector<uint8_t>& archive) : archive_(archive) {}
    // Draws the whole screen for the state; false if a picture is missing.
    bool compose(const PreviewState& state);
    HeadlessVideo& video() { return video_; }
    int at(int x, int y) const { return video_.at(x, y); }

  private:
    bool picture(const char* name, int x, int y, bool palette = false);

    const std::vector<uint8_t>& archive_;
    HeadlessVideo video_;
    DevicePlatform machine_{Devices{&video_}};
    Screen screen_{machine_};
};

// Writes the screen as a PNG, scaled; false on failure.
bool writeScreenPng(HeadlessVideo& video, const std::string& path, int x1, int y1, int x2, int y2,
                    int scale);

}  // namespace kelpo::test
