#include "platform/sdl_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/safe_file.h"
#include "platform/key_names.h"
#include "platform/quit_signal.h"
#include "platform/screenshot.h"
#include "platform/vga_defaults.h"

namespace kelpo {

namespace {

constexpr int PIT_HZ = 1193182;
constexpr Uint64 PRESENT_INTERVAL_MS = 16;
constexpr Uint64 POLL_INTERVAL_MS = 2;
// An input loop with nothing to do waits this long per pass: about one percent of a core, with
// the spinning balls (a step every 110 ms) and the keys as quick as before.
constexpr int IDLE_WAIT_MS = 10;

}  // namespace

// ---- video

SdlVideo::SdlVideo()
    : pixels_(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0), palette_(VGA_DEFAULT_PALETTE) {}

void SdlVideo::setMode(bool graphics) {
    resetVideoState(*this);
    // Back in text mode the program has no screen to show: the window goes until graphics
    // come back.
    if (window_) {
        if (graphics)
            SDL_ShowWindow(window_);
        else
            SDL_HideWindow(window_);
    }
}

// ---- speaker

namespace {

// The audio libraries under SDL report a missing device on stderr at length; while the device
// is looked for their output goes nowhere, and the program says it in one line of its own.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

SdlSpeaker::SdlSpeaker() {
    {
        QuietStderr quiet;
        open();
    }
    if (device_ == 0) std::fputs("kelpo: no sound device; the program stays silent\n", stderr);
}

void SdlSpeaker::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio: tones are silent
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSpeaker::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0 || have.format != AUDIO_S16SYS || have.channels != 1) {
        if (device_) SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

SdlSpeaker::~SdlSpeaker() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlSpeaker::fill(void* self, Uint8* stream, int len) {
    auto* s = static_cast<SdlSpeaker*>(self);
    const double f = s->frequency_.load();
    const int n = len / 2;
    for (int i = 0; i < n; ++i) {
        int16_t v = 0;
        if (f > 0) {
            v = s->phase_ < 0.5 ? 2500 : -2500;
            s->phase_ += f / s->sampleRate_;
            s->phase_ -= std::floor(s->phase_);
        }
        std::memcpy(stream + 2 * i, &v, 2);
    }
}

void SdlSpeaker::tone(int divisor, int milliseconds) {
    if (milliseconds <= 0) return;
    if (divisor > 0 && device_) frequency_.store(double(PIT_HZ) / divisor);
    if (wait_)
        wait_(milliseconds);
    else
        SDL_Delay(Uint32(milliseconds));
    frequency_.store(0.0);
}

// ---- backend

SdlBackend::~SdlBackend() {
    speaker_.reset();  // its audio goes before SDL itself
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool SdlBackend::start(int scale, std::string& error) {
    if (scale < 1) scale = 1;
    // SIGINT and SIGTERM are the program's own: it leaves through its shutdown.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface, not one emulated through a renderer: with no graphics card
    // the renderer is a software GL, whose every frame costs more than the whole program.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // A window larger than the screen would be cut off: the scale is the largest that fits.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::max(1, std::min({scale, usable.w / SCREEN_WIDTH, usable.h / SCREEN_HEIGHT}));
    window_ = SDL_CreateWindow("KELPO 5.3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    layout();
    if (!surface_) {
        error = SDL_GetError();
        return false;
    }
    shown_.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
    SDL_StartTextInput();
    video_.window_ = window_;
    speaker_ = std::make_unique<SdlSpeaker>();
    speaker_->setWait([this](int ms) { waitShowing(ms); });

    platform_.devices = {&video_, this, this, &ticks_, speaker_.get(), nullptr, nullptr};
    presentIfDue(true);
    return true;
}

void SdlBackend::toggleFullScreen() {
    if (fullScreen_ == FullScreen::Off) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        // A window manager frames its windows and makes them full screen when asked; with none
        // (a bare X server) the request goes unheard, and the window covers the screen itself.
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool managed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
                             top || left || bottom || right;
        SDL_Rect screen{};
        if (managed) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
            fullScreen_ = FullScreen::Asked;
        } else if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) ==
                   0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
            fullScreen_ = FullScreen::Covered;
        } else {
            return;
        }
    } else {
        if (fullScreen_ == FullScreen::Asked) SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        // The window's own size and place back, which not every window manager restores.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        fullScreen_ = FullScreen::Off;
    }
    // The surface of the old size is gone; the next paint lays the picture out afresh.
    surface_ = nullptr;
    repaintAll_ = true;
    video_.dirty_ = true;
}

void SdlBackend::layout() {
    surface_ = SDL_GetWindowSurface(window_);
    repaintAll_ = true;
    if (!surface_) return;
    scale_ = std::max(1, std::min(surface_->w / SCREEN_WIDTH, surface_->h / SCREEN_HEIGHT));
    offsetX_ = std::max(0, (surface_->w - SCREEN_WIDTH * scale_) / 2);
    offsetY_ = std::max(0, (surface_->h - SCREEN_HEIGHT * scale_) / 2);
}

int SdlBackend::screenX(int windowX) const {
    return std::clamp((windowX - offsetX_) / scale_, 0, SCREEN_WIDTH - 1);
}

int SdlBackend::screenY(int windowY) const {
    return std::clamp((windowY - offsetY_) / scale_, 0, SCREEN_HEIGHT - 1);
}

SDL_Rect SdlBackend::render() {
    if (!surface_) layout();
    if (!surface_) return {0, 0, 0, 0};
    const auto& pal = video_.palette();
    if (pal != shownPalette_) repaintAll_ = true;
    const uint8_t* px = video_.pixels();
    // The box of the pixels that changed.
    int x1 = 0, y1 = 0, x2 = SCREEN_WIDTH - 1, y2 = SCREEN_HEIGHT - 1;
    if (!repaintAll_) {
        x1 = SCREEN_WIDTH, y1 = SCREEN_HEIGHT, x2 = -1, y2 = -1;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            const uint8_t* now = px + size_t(y) * SCREEN_WIDTH;
            const uint8_t* was = shown_.data() + size_t(y) * SCREEN_WIDTH;
            if (std::memcmp(now, was, SCREEN_WIDTH) == 0) continue;
            int a = 0, b = SCREEN_WIDTH - 1;
            while (now[a] == was[a]) ++a;
            while (now[b] == was[b]) --b;
            x1 = std::min(x1, a);
            x2 = std::max(x2, b);
            y1 = std::min(y1, y);
            y2 = y;
        }
        if (x2 < 0) return {0, 0, 0, 0};
    }
    std::array<Uint32, 16> lut;
    for (size_t k = 0; k < 16; ++k)
        lut[k] = SDL_MapRGB(surface_->format, dacTo8(pal[k].r & 63), dacTo8(pal[k].g & 63),
                            dacTo8(pal[k].b & 63));
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    if (repaintAll_) SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    const int maxX = std::min(SCREEN_WIDTH - 1, (surface_->w - offsetX_) / scale_ - 1);
    const int maxY = std::min(SCREEN_HEIGHT - 1, (surface_->h - offsetY_) / scale_ - 1);
    const int bpp = surface_->format->BytesPerPixel;
    for (int y = y1; y <= std::min(y2, maxY); ++y) {
        const uint8_t* row = px + size_t(y) * SCREEN_WIDTH;
        for (int dy = 0; dy < scale_; ++dy) {
            auto* out = static_cast<uint8_t*>(surface_->pixels) +
                        size_t(offsetY_ + y * scale_ + dy) * size_t(surface_->pitch);
            for (int x = x1; x <= std::min(x2, maxX); ++x) {
                const Uint32 c = lut[row[x] & 15];
                for (int dx = 0; dx < scale_; ++dx) {
                    uint8_t* p = out + size_t(offsetX_ + x * scale_ + dx) * size_t(bpp);
                    if (bpp == 4)
                        std::memcpy(p, &c, 4);
                    else if (bpp == 2)
                        std::memcpy(p, &c, 2);
                    else
                        std::memcpy(p, &c, size_t(bpp));
                }
            }
        }
        std::memcpy(shown_.data() + size_t(y) * SCREEN_WIDTH, row, SCREEN_WIDTH);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    shownPalette_ = pal;
    if (repaintAll_) {
        repaintAll_ = false;
        std::memcpy(shown_.data(), px, shown_.size());
        return {0, 0, surface_->w, surface_->h};
    }
    return {offsetX_ + x1 * scale_, offsetY_ + y1 * scale_, (x2 - x1 + 1) * scale_,
            (y2 - y1 + 1) * scale_};
}

void SdlBackend::presentIfDue(bool force) {
    const Uint64 now = SDL_GetTicks64();
    if (!force && (!video_.dirty_ || now - lastPresent_ < PRESENT_INTERVAL_MS)) return;
    video_.dirty_ = false;
    lastPresent_ = now;
    if (force) repaintAll_ = true;
    const SDL_Rect r = render();
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window_, &r, 1);
}

void SdlBackend::pumpEvents(int waitMs) {
    SDL_Event e;
    if (waitMs > 0 && keyCount_ == 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        // Wake in time for a pending redraw.
        int wait = waitMs;
        if (video_.dirty_) {
            const Uint64 since = SDL_GetTicks64() - lastPresent_;
            wait = since >= PRESENT_INTERVAL_MS
                       ? 0
                       : std::min<int>(wait, int(PRESENT_INTERVAL_MS - since));
        }
        if (wait > 0 && SDL_WaitEventTimeout(&e, wait)) handle(e);
    }
    while (SDL_PollEvent(&e)) handle(e);
    lastPoll_ = SDL_GetTicks64();
    presentIfDue(false);
}

void SdlBackend::waitShowing(int ms) {
    // What was drawn before the sound is seen while it plays (an answered question is gone),
    // and the window goes on answering; keys typed meanwhile wait in the buffer.
    presentIfDue(video_.dirty_);
    const Uint64 end = SDL_GetTicks64() + Uint64(ms);
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(std::min<Uint64>(end - now, IDLE_WAIT_MS)))) handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        presentIfDue(false);
    }
    lastPoll_ = SDL_GetTicks64();
}

void SdlBackend::pollSometimes() {
    if (SDL_GetTicks64() - lastPoll_ >= POLL_INTERVAL_MS) pumpEvents(0);
}

void SdlBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // The close button asks the program's own exit question.
            closeRequest_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                surface_ = nullptr;  // the old one is gone with the old size
                repaintAll_ = true;
                video_.dirty_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                repaintAll_ = true;
                video_.dirty_ = true;
            }
            break;
        case SDL_KEYDOWN:
            suppressText_ = false;
            keyDown(e.key);
            break;
        case SDL_KEYUP:
            suppressText_ = false;
            break;
        case SDL_TEXTINPUT:
            textInput(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            mouse_.x = screenX(e.motion.x);
            mouse_.y = screenY(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = 0;
            if (e.button.button == SDL_BUTTON_LEFT) bit = 1;
            if (e.button.button == SDL_BUTTON_RIGHT) bit = 2;
            if (e.button.button == SDL_BUTTON_MIDDLE) bit = 4;
            mouse_.x = screenX(e.button.x);
            mouse_.y = screenY(e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouse_.buttons |= bit;
                pressLatch_ |= bit;
            } else {
                mouse_.buttons &= ~bit;
            }
            break;
        }
        default:
            break;
    }
}

void SdlBackend::pushKey(int code) {
    if (code <= 0 || keyCount_ == keys_.size())
        return;  // a full buffer drops keys, as the BIOS did
    keys_[(keyHead_ + keyCount_) % keys_.size()] = code;
    ++keyCount_;
}

void SdlBackend::keyDown(const SDL_KeyboardEvent& k) {
    const SDL_Keycode sym = k.keysym.sym;
    const Uint16 mod = k.keysym.mod;
    int mods = MOD_NONE;
    if (mod & KMOD_SHIFT) mods |= MOD_SHIFT;
    if (mod & KMOD_CTRL) mods |= MOD_CTRL;
    if (mod & KMOD_LALT) mods |= MOD_ALT;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        // Alt+Enter: full screen and back, as the DOS emulators do; no key for the program.
        toggleFullScreen();
        suppressText_ = true;
        return;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        pushKey(functionKeyCode(int(sym - SDLK_F1) + 1, mods));
        return;
    }
    // Without Num Lock the keypad is a second set of cursor keys, with the same codes.
    if (!(mod & KMOD_NUM)) {
        switch (sym) {
            case SDLK_KP_7:
                pushKey(KEY_EXTENDED + SCAN_HOME);
                return;
            case SDLK_KP_8:
                pushKey(KEY_EXTENDED + SCAN_UP);
                return;
            case SDLK_KP_9:
                pushKey(KEY_EXTENDED + SCAN_PGUP);
                return;
            case SDLK_KP_4:
                pushKey(KEY_EXTENDED + SCAN_LEFT);
                return;
            case SDLK_KP_6:
                pushKey(KEY_EXTENDED + SCAN_RIGHT);
                return;
            case SDLK_KP_1:
                pushKey(KEY_EXTENDED + SCAN_END);
                return;
            case SDLK_KP_2:
                pushKey(KEY_EXTENDED + SCAN_DOWN);
                return;
            case SDLK_KP_3:
                pushKey(KEY_EXTENDED + SCAN_PGDN);
                return;
            case SDLK_KP_0:
                pushKey(KEY_EXTENDED + SCAN_INS);
                return;
            case SDLK_KP_PERIOD:
                pushKey(KEY_EXTENDED + SCAN_DEL);
                return;
            default:
                break;
        }
    }
    switch (sym) {
        case SDLK_ESCAPE:
            pushKey(KEY_ESC);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            pushKey(KEY_ENTER);
            return;
        case SDLK_BACKSPACE:
            pushKey(8);
            return;
        case SDLK_TAB:
            pushKey(9);
            return;
        case SDLK_HOME:
            pushKey(KEY_EXTENDED + SCAN_HOME);
            return;
        case SDLK_UP:
            pushKey(KEY_EXTENDED + SCAN_UP);
            return;
        case SDLK_PAGEUP:
            pushKey(KEY_EXTENDED + SCAN_PGUP);
            return;
        case SDLK_LEFT:
            pushKey(KEY_EXTENDED + SCAN_LEFT);
            return;
        case SDLK_RIGHT:
            pushKey(KEY_EXTENDED + SCAN_RIGHT);
            return;
        case SDLK_END:
            pushKey(KEY_EXTENDED + SCAN_END);
            return;
        case SDLK_DOWN:
            pushKey(KEY_EXTENDED + SCAN_DOWN);
            return;
        case SDLK_PAGEDOWN:
            pushKey(KEY_EXTENDED + SCAN_PGDN);
            return;
        case SDLK_INSERT:
            pushKey(KEY_EXTENDED + SCAN_INS);
            return;
        case SDLK_DELETE:
            pushKey(KEY_EXTENDED + SCAN_DEL);
            return;
        default:
            break;
    }
    // Character keys arrive as text; only Ctrl and Alt combinations are made here.
    if (sym >= 0 && sym < 128) {
        const char c = char(sym);
        if ((mods & MOD_ALT) && altCharacterCode(c)) {
            pushKey(altCharacterCode(c));
            suppressText_ = true;
        } else if ((mods & MOD_CTRL) && c >= 'a' && c <= 'z') {
            pushKey(c - 'a' + 1);
            suppressText_ = true;
        }
    }
}

void SdlBackend::textInput(const char* utf8) {
    // The text of a key that keyDown already turned into a Ctrl or Alt code comes between its
    // press and release.
    if (suppressText_) {
        suppressText_ = false;
        return;
    }
    for (int code : textKeyCodes(utf8)) pushKey(code);
}

bool SdlBackend::keyPending() {
    if (keyCount_ == 0) pollSometimes();
    return keyCount_ > 0;
}

int SdlBackend::readKey() {
    if (!keyPending()) return 0;
    const int code = keys_[keyHead_];
    keyHead_ = (keyHead_ + 1) % keys_.size();
    --keyCount_;
    return code;
}

int SdlBackend::heldModifier() {
    pollSometimes();
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) return 2;
    if (mod & KMOD_CTRL) return 3;
    if (mod & KMOD_ALT) return 4;
    return 0;
}

MouseState SdlBackend::state() {
    const Uint64 now = SDL_GetTicks64();
    // Waiting for a held button to come up should not spin either.
    if (mouse_.buttons && now - lastMouseRead_ < 1)
        pumpEvents(1);
    else
        pollSometimes();
    lastMouseRead_ = now;
    MouseState s = mouse_;
    s.buttons |= pressLatch_;
    pressLatch_ = 0;
    return s;
}

void SdlBackend::setPointerVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlBackend::screenshot(const std::string& path) {
    if (path.size() >= 4 && (path.ends_with(".pcx") || path.ends_with(".PCX")))
        return writeScreenshot(video_, path);
    // Read back what the window's surface shows, so that the picture proves the whole path to
    // the screen.
    presentIfDue(true);
    if (!surface_) return false;
    const int w = surface_->w, h = surface_->h;
    RgbImage image;
    image.width = w;
    image.height = h;
    image.rgb.resize(size_t(w) * size_t(h) * 3);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const int bpp = surface_->format->BytesPerPixel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 c = 0;
            std::memcpy(&c,
                        static_cast<const uint8_t*>(surface_->pixels) +
                            size_t(y) * size_t(surface_->pitch) + size_t(x) * size_t(bpp),
                        size_t(bpp));
            uint8_t* out = &image.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            SDL_GetRGB(c, surface_->format, &out[0], &out[1], &out[2]);
        }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    std::vector<uint8_t> bytes;
    return encodePng(image, bytes) && replaceFile(path, bytes).ok();
}

void SdlBackend::Machine::pumpEvents() {
    b_.pumpEvents(IDLE_WAIT_MS);
}

bool SdlBackend::Machine::quitting() {
    return b_.quit_ || quitSignalled();
}

bool SdlBackend::Machine::takeCloseRequest() {
    return std::exchange(b_.closeRequest_, false);
}

std::unique_ptr<Backend> makeSdlPlatform(int scale, std::string* error) {
    auto backend = std::make_unique<SdlBackend>();
    std::string why;
    if (!backend->start(scale, why)) {
        if (error) *error = "cannot open the window: " + why;
        return nullptr;
    }
    return backend;
}

bool sdlAvailable() {
    return true;
}

}  // namespace kelpo
