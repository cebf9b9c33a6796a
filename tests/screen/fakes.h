// In-memory devices for the screen tests: a video buffer, and a keyboard and mouse that play
// back what the test scripted.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"

namespace kelpo::test {

class MemoryVideo final : public Video {
  public:
    MemoryVideo() { std::memset(pixels_, 0, sizeof pixels_); }
    uint8_t* pixels() override { return pixels_; }
    const uint8_t* pixels_const() const { return pixels_; }
    std::array<Rgb, 16>& palette() override { return palette_; }
    void markDirty() override {}
    void setMode(bool graphics) override { graphics_ = graphics; }
    bool graphics_ = false;

  private:
    uint8_t pixels_[SCREEN_WIDTH * SCREEN_HEIGHT];
    std::array<Rgb, 16> palette_{};
};

class ScriptedKeyboard final : public Keyboard {
  public:
    bool keyPending() override { return !keys.empty(); }
    int readKey() override {
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    int heldModifier() override { return modifier; }
    std::deque<int> keys;
    int modifier = 0;
};

// Each read of the state takes the next scripted state; the last one stays.
class ScriptedMouse final : public Mouse {
  public:
    bool present() override { return isPresent; }
    MouseState state() override {
        ++reads;
        if (states.size() > 1) {
            const MouseState m = states.front();
            states.pop_front();
            return m;
        }
        return states.empty() ? MouseState{} : states.front();
    }
    void setPointerVisible(bool visible) override {
        visible_ = visible;
        ++visibilityCalls;
    }
    bool isPresent = true;
    std::deque<MouseState> states;
    bool visible_ = false;
    int visibilityCalls = 0;
    int reads = 0;
};

// The machine of a FakeMachine's devices: a pump does what the test asks (by default one tick
// passes, so waits with a limit end), and the run quits when the test says so.
class FakePlatform final : public DevicePlatform {
  public:
    void pumpEvents() override {
        if (pump) pump();
    }
    bool quitting() override { return quit; }
    std::function<void()> pump;
    bool quit = false;
};

struct FakeMachine {
    MemoryVideo video;
    ScriptedKeyboard keyboard;
    ScriptedMouse mouse;
    VirtualTicks ticks;
    FakePlatform platform;
    Screen screen{platform};

    FakeMachine() {
        platform.devices = {&video, &keyboard, &mouse, &ticks};
        platform.pump = [this] { ticks.advance(1); };
    }
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    int at(int x, int y) const { return video.pixels_const()[y * SCREEN_WIDTH + x]; }
    // How many pixels of the rectangle (inclusive) have the colour.
    int count(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
        return n;
    }
    void clear(int colour) {
        std::memset(video.pixels(), colour, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    }
    std::vector<uint8_t> snapshot() {
        return {video.pixels(), video.pixels() + SCREEN_WIDTH * SCREEN_HEIGHT};
    }
};

}  // namespace kelpo::test
