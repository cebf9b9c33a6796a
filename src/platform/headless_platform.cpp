#include "platform/headless_platform.h"

#include <unistd.h>

#include <chrono>

#include "platform/quit_signal.h"
#include "platform/screenshot.h"
#include "platform/vga_defaults.h"

namespace kelpo {

HeadlessVideo::HeadlessVideo()
    : pixels_(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0), palette_(VGA_DEFAULT_PALETTE) {}

void HeadlessVideo::setMode(bool graphics) {
    graphics_ = graphics;
    resetVideoState(*this);
}

bool HeadlessSerialPort::open(int divisor) {
    if (divisor <= 0) return false;
    divisor_ = divisor;
    open_ = true;
    return true;
}

int HeadlessSerialPort::readByte() {
    if (!open_ || incoming_.empty()) return -1;
    const int b = incoming_.front();
    incoming_.pop_front();
    return b;
}

bool HeadlessSerialPort::writeByte(uint8_t byte) {
    if (!open_) return false;
    sent.push_back(byte);
    if (log) log->push_back({number, byte});
    return true;
}

HeadlessBackend::HeadlessBackend(std::vector<ScriptEvent> script, std::string shotDir)
    : script_(std::move(script)), shotDir_(std::move(shotDir)) {
    platform_.devices = {&video, this, this, &ticks, &speaker, &com1, &com2};
    com1.log = com2.log = &linkLog;
    com1.number = 1;
    com2.number = 2;
}

void HeadlessBackend::Machine::pumpEvents() {
    b_.settle(true);
    // Sleeping on a peer: do not spin a core while the program polls.
    if (b_.sleeping_) usleep(2000);
}

bool HeadlessBackend::Machine::quitting() {
    return b_.quitRequested() || quitSignalled();
}

bool HeadlessBackend::Machine::pause(int ms) {
    b_.linkLog.push_back({0, ms});
    return true;
}

void HeadlessBackend::append(const std::vector<ScriptEvent>& events) {
    script_.insert(script_.end(), events.begin(), events.end());
    quit_ = false;
}

bool HeadlessBackend::screenshot(const std::string& path) {
    const std::string full =
        shotDir_.empty() || (!path.empty() && path[0] == '/') ? path : shotDir_ + "/" + path;
    return writeScreenshot(video, full);
}

// Takes in the events at the head that need no reader. Only a look at the keyboard passes
// shots, waits and quit: the mouse is read again while a click is handled, before the
// program has drawn its answer.
void HeadlessBackend::settle(bool keyboardLook) {
    while (const ScriptEvent* ev = front()) {
        switch (ev->kind) {
            case ScriptEvent::Kind::Hold:
                held_ = ev->code;
                ++next_;
                continue;
            case ScriptEvent::Kind::Release:
                held_ = 0;
                ++next_;
                continue;
            case ScriptEvent::Kind::Key:
                return;
            case ScriptEvent::Kind::Sleep: {
                const auto now = std::chrono::steady_clock::now();
                if (!sleeping_) {
                    sleeping_ = true;
                    sleepEnd_ = now + std::chrono::milliseconds(ev->ticks);
                }
                if (now < sleepEnd_) return;
                sleeping_ = false;
                ++next_;
                continue;
            }
            case ScriptEvent::Kind::Click:
            case ScriptEvent::Kind::RightClick:
                // A program that keeps asking only the keyboard is waiting on a key or the
                // clock; let its clock run rather than hang it.
                if (keyboardLook && ++keyboardOnlyLooks_ >= KEYBOARD_ONLY_LOOKS) ticks.advance(1);
                return;
            default:
                break;
        }
        if (!keyboardLook) return;
        if (ev->kind == ScriptEvent::Kind::Shot) {
            if (!screenshot(ev->path)) failedShots.push_back(ev->path);
            ++next_;
        } else if (ev->kind == ScriptEvent::Kind::Quit) {
            next_ = script_.size();
        } else {  // Wait
            if (waitLeft_ < 0) waitLeft_ = ev->ticks;
            if (waitLeft_ == 0) {
                waitLeft_ = -1;
                ++next_;
                continue;
            }
            ticks.advance(1);
            if (--waitLeft_ == 0) {
                waitLeft_ = -1;
                ++next_;
            }
            return;
        }
    }
    if (!quit_) {
        quit_ = true;
        return;
    }
    // After the end nothing will ever arrive; keep the clock going so timed waits finish.
    if (keyboardLook) ticks.advance(1);
}

namespace {
// The modifier a hand holds down before it presses the key: 2 Shift, 3 Ctrl, 4 Alt, 0 none.
int modifierOf(int code) {
    if (code >= 340 && code <= 349) return 2;
    if (code >= 350 && code <= 359) return 3;
    if ((code >= 360 && code <= 369) || (code >= 376 && code <= 385)) return 4;  // F, digits
    if (code == 391 || code == 392) return 2;
    if (code == 393 || code == 394) return 3;
    if (code == 395 || code == 396) return 4;
    if (code >= 256 + 16 && code <= 256 + 50) return 4;  // Alt+letters
    return 0;
}
}  // namespace

bool HeadlessBackend::keyPending() {
    settle(true);
    const ScriptEvent* ev = front();
    if (!ev || ev->kind != ScriptEvent::Kind::Key) return false;
    // A key with Shift, Ctrl or Alt is seen first as its modifier held alone for one look,
    // as a hand on a keyboard gives it: the program shows that modifier's menu page. Once it is
    // read, one look sees no key while the modifier is let go.
    if (modifierReleasing_) {
        modifierReleasing_ = false;
        return false;
    }
    if (modifierShownFor_ != next_ && modifierOf(ev->code) != 0) {
        modifierShownFor_ = next_;
        pressedModifier_ = modifierOf(ev->code);
        return false;
    }
    return true;
}

int HeadlessBackend::readKey() {
    if (!keyPending()) return 0;
    modifierReleasing_ = pressedModifier_ != 0;
    pressedModifier_ = 0;
    return script_[next_++].code;
}

int HeadlessBackend::heldModifier() {
    settle(false);
    return pressedModifier_ != 0 ? pressedModifier_ : held_;
}

MouseState HeadlessBackend::state() {
    keyboardOnlyLooks_ = 0;
    settle(false);
    const ScriptEvent* ev = front();
    if (ev && (ev->kind == ScriptEvent::Kind::Click || ev->kind == ScriptEvent::Kind::RightClick)) {
        mouse_.x = ev->x;
        mouse_.y = ev->y;
        if (!pressShown_) {
            pressShown_ = true;
            mouse_.buttons = ev->kind == ScriptEvent::Kind::Click ? 1 : 2;
        } else {
            pressShown_ = false;
            mouse_.buttons = 0;
            ++next_;
        }
    }
    return mouse_;
}

std::unique_ptr<HeadlessBackend> makeHeadlessPlatform(std::vector<ScriptEvent> script,
                                                      std::string shotDir) {
    return std::make_unique<HeadlessBackend>(std::move(script), std::move(shotDir));
}

}  // namespace kelpo
