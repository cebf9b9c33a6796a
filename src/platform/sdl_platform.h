// The SDL2 backend: a window showing the screen at an integer scale, SDL key and mouse events
// turned into the program's codes, and the speaker as a square wave.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace kelpo {

class SdlVideo final : public Video {
  public:
    SdlVideo();
    uint8_t* pixels() override { return pixels_.data(); }
    std::array<Rgb, 16>& palette() override { return palette_; }
    void markDirty() override { dirty_ = true; }
    void setMode(bool graphics) override;

    bool dirty_ = true;
    SDL_Window* window_ = nullptr;  // shown in graphics mode, hidden in text mode

  private:
    std::vector<uint8_t> pixels_;
    std::array<Rgb, 16> palette_;
};

class SdlSpeaker final : public Speaker {
  public:
    SdlSpeaker();
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;
    // Plays for the duration and returns with the speaker silent, as the PC did.
    void tone(int divisor, int milliseconds) override;
    bool hasDevice() const { return device_ != 0; }
    // How the duration of a tone is waited; without one, a plain delay.
    void setWait(std::function<void(int ms)> wait) { wait_ = std::move(wait); }

  private:
    void open();
    static void fill(void* self, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    std::function<void(int ms)> wait_;
    int sampleRate_ = 44100;
    std::atomic<double> frequency_{0.0};
    double phase_ = 0.0;
};

class SdlBackend final : public Backend, public Keyboard, public Mouse {
  public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    bool start(int scale, std::string& error);

    DevicePlatform& platform() override { return platform_; }
    bool screenshot(const std::string& path) override;

    bool keyPending() override;
    int readKey() override;
    int heldModifier() override;
    bool present() override { return true; }
    MouseState state() override;
    void setPointerVisible(bool visible) override;

    // Handles what SDL has queued, waiting up to waitMs for something when nothing is pending,
    // and shows the screen when it changed (at most about 60 times a second).
    void pumpEvents(int waitMs);
    // Waits ms milliseconds with the screen shown and the window's events handled.
    void waitShowing(int ms);

  private:
    void handle(const SDL_Event& e);
    void pushKey(int code);
    void keyDown(const SDL_KeyboardEvent& k);
    void textInput(const char* utf8);
    // Paints what changed since the last call into the window surface; the rectangle of the
    // window to show, empty when nothing changed.
    SDL_Rect render();
    void layout();
    void toggleFullScreen();
    // Window pixels to screen pixels.
    int screenX(int windowX) const;
    int screenY(int windowY) const;
    void presentIfDue(bool force);
    void pollSometimes();

    SdlVideo video_;
    SteadyTicks ticks_;
    std::unique_ptr<SdlSpeaker> speaker_;
    SDL_Window* window_ = nullptr;
    // The screen is painted straight into the window's surface, at the largest integer scale
    // that fits, centred; only the rectangle that changed since the last paint is sent, so the
    // spinning balls of an idle program cost next to nothing.
    SDL_Surface* surface_ = nullptr;  // the window's; got again after every resize
    int scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    std::vector<uint8_t> shown_;  // the colour indices last painted
    std::array<Rgb, 16> shownPalette_{};
    bool repaintAll_ = true;
    Uint64 lastPresent_ = 0, lastPoll_ = 0, lastMouseRead_ = 0;
    std::array<int, 64> keys_{};
    size_t keyHead_ = 0, keyCount_ = 0;
    MouseState mouse_{};
    int pressLatch_ = 0;  // buttons pressed since the last read, so a quick click is never lost
    bool suppressText_ = false;
    bool quit_ = false;
    bool closeRequest_ = false;
    bool sdlStarted_ = false;
    // Full screen as the window manager makes it, or by the window covering the screen.
    enum class FullScreen { Off, Asked, Covered } fullScreen_ = FullScreen::Off;
    SDL_Rect windowed_{};  // where the window was before it went full screen

    // The platform the program sees: the devices above, and the window's own loop.
    class Machine final : public DevicePlatform {
      public:
        explicit Machine(SdlBackend& b) : b_(b) {}
        void pumpEvents() override;
        bool quitting() override;
        bool takeCloseRequest() override;

      private:
        SdlBackend& b_;
    };
    Machine platform_{*this};
};

}  // namespace kelpo
