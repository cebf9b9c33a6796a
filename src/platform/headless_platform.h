// The headless backend: an in-memory screen, input read from a script, virtual ticks, and logs
// of the tones played and the bytes sent on the serial ports.
//
// How the script meets the program: key events wait at the head of the script until the
// program reads them; a click is seen as a press at its point by one mouse read and as the
// release by the next. Holding, releasing, shots, waits and quit take effect when the program
// next looks at the keyboard (or pumps), i.e. once it has dealt with the event before them. A
// wait lets one tick pass per look at the keyboard, so a program waiting on the clock moves on.
// A key with Shift, Ctrl or Alt first shows its modifier held alone to one keyboard look, and
// the look after it is read sees no key.
// A sleep holds the events after it back for real time while the program goes on polling, so
// that a peer outside the run (on a serial line or a socket) can answer.
// When the script has ended (or said quit) quitRequested is true and time keeps passing. Time
// also passes while a click waits and the program keeps looking only at the keyboard.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless_script.h"

namespace kelpo {

// The program's headless runs read their virtual clock this many times per tick, so that a
// timed search, which reads the clock as it goes, sees its budget run out (VirtualTicks).
constexpr int HEADLESS_READS_PER_TICK = 64;

class HeadlessVideo final : public Video {
  public:
    HeadlessVideo();
    uint8_t* pixels() override { return pixels_.data(); }
    std::array<Rgb, 16>& palette() override { return palette_; }
    void markDirty() override { ++dirtyCount_; }
    void setMode(bool graphics) override;

    bool graphics() const { return graphics_; }
    int dirtyCount() const { return dirtyCount_; }
    uint8_t at(int x, int y) const { return pixels_[size_t(y) * SCREEN_WIDTH + size_t(x)]; }

  private:
    std::vector<uint8_t> pixels_;
    std::array<Rgb, 16> palette_{};
    bool graphics_ = false;
    int dirtyCount_ = 0;
};

struct ToneRecord {
    int32_t tick;  // virtual time when it started
    int divisor;   // 0 is a rest
    int milliseconds;
    bool operator==(const ToneRecord&) const = default;
};

class HeadlessSpeaker final : public Speaker {
  public:
    explicit HeadlessSpeaker(Ticks& ticks) : ticks_(ticks) {}
    void tone(int divisor, int milliseconds) override {
        log.push_back({ticks_.now(), divisor, milliseconds});
    }
    std::vector<ToneRecord> log;

  private:
    Ticks& ticks_;
};

// What the headless run did on the link, in order: the pauses and the bytes sent.
struct LinkRecord {
    int port;   // 1, 2; 0 for a pause
    int value;  // the byte, or the pause in milliseconds
    bool operator==(const LinkRecord&) const = default;
};

// A serial port whose sent bytes are kept and whose received bytes are fed by the caller.
class HeadlessSerialPort final : public SerialPort {
  public:
    bool open(int divisor) override;
    void close() override { open_ = false; }
    int readByte() override;
    bool writeByte(uint8_t byte) override;

    void feed(std::string_view bytes) {
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
    }
    bool isOpen() const { return open_; }
    int divisor() const { return divisor_; }
    std::vector<uint8_t> sent;
    // Where the sends are also logged, as port `number`.
    std::vector<LinkRecord>* log = nullptr;
    int number = 0;

  private:
    std::deque<uint8_t> incoming_;
    bool open_ = false;
    int divisor_ = 0;
};

class HeadlessBackend final : public Backend, public Keyboard, public Mouse {
  public:
    // Shots named in the script are written under shotDir (the working directory when empty).
    explicit HeadlessBackend(std::vector<ScriptEvent> script, std::string shotDir = "");
    DevicePlatform& platform() override { return platform_; }
    bool screenshot(const std::string& path) override;

    // Keyboard
    bool keyPending() override;
    int readKey() override;
    int heldModifier() override;
    // Mouse
    bool present() override { return true; }
    MouseState state() override;
    void setPointerVisible(bool visible) override { pointerVisible_ = visible; }

    bool quitRequested() const { return quit_; }
    // Appends events, for tests that drive the program step by step.
    void append(const std::vector<ScriptEvent>& events);

    HeadlessVideo video;
    VirtualTicks ticks;
    HeadlessSpeaker speaker{ticks};
    HeadlessSerialPort com1, com2;
    std::vector<LinkRecord> linkLog;
    bool pointerVisible() const { return pointerVisible_; }
    // A click on the window's close button, as a test makes one: the next takeCloseRequest of
    // the platform answers it.
    bool closeClicked = false;
    // Shots the script asked for that could not be written.
    std::vector<std::string> failedShots;
    size_t eventsLeft() const { return script_.size() - next_; }

  private:
    void settle(bool keyboardLook);
    const ScriptEvent* front() const { return next_ < script_.size() ? &script_[next_] : nullptr; }

    std::vector<ScriptEvent> script_;
    size_t next_ = 0;
    bool pressShown_ = false;  // the click at the head was seen pressed; next read releases it
    int waitLeft_ = -1;        // ticks still to pass for the wait at the head, -1 before it starts
    bool sleeping_ = false;    // the sleep at the head has started; it ends at sleepEnd_
    std::chrono::steady_clock::time_point sleepEnd_{};
    int held_ = 0;
    size_t modifierShownFor_ = size_t(-1);  // the key whose modifier was shown alone
    int pressedModifier_ = 0;               // held for the key at the head, until it is read
    bool modifierReleasing_ = false;        // a modified key was read: the next look sees none
    bool quit_ = false;
    static constexpr int KEYBOARD_ONLY_LOOKS = 64;
    int keyboardOnlyLooks_ = 0;  // looks at the keyboard since the mouse was last read
    MouseState mouse_{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, 0};
    bool pointerVisible_ = false;
    std::string shotDir_;

    // The platform the program sees: the devices above, and the script's own loop.
    class Machine final : public DevicePlatform {
      public:
        explicit Machine(HeadlessBackend& b) : b_(b) {}
        void pumpEvents() override;
        bool quitting() override;
        bool takeCloseRequest() override { return std::exchange(b_.closeClicked, false); }
        bool pause(int ms) override;

      private:
        HeadlessBackend& b_;
    };
    Machine platform_{*this};
};

std::unique_ptr<HeadlessBackend> makeHeadlessPlatform(std::vector<ScriptEvent> script,
                                                      std::string shotDir = "");

}  // namespace kelpo
