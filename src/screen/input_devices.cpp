#include "screen/input_devices.h"

namespace kelpo {

void pumpEvents(Screen& s) {
    if (s.pump) s.pump(s.backend);
}

int16_t readKey(Screen& s, int16_t wait) {
    int32_t lastTick = s.ticks ? s.ticks->now() : 0;
    int16_t left = wait;
    for (;;) {
        pumpEvents(s);
        if (s.keyboard && s.keyboard->keyPending()) {
            const int key = s.keyboard->readKey();
            if (key != 0) return int16_t(key);
        }
        if (wait == 0 || !s.keyboard) break;
        if (wait == -1) continue;  // the backend's pump waits briefly, so this does not spin
        if (!s.ticks) break;
        const int32_t now = s.ticks->now();
        if (uint16_t(now) != uint16_t(lastTick)) {
            lastTick = now;
            if (--left == 0) break;
        }
    }
    return s.keyboard ? int16_t(s.keyboard->heldModifier()) : int16_t(0);
}

void mouseReset(Screen& s) {
    s.mousePresent = s.mouse && s.mouse->present();
    s.pointerHidden = 1;
    if (s.mousePresent) s.mouse->setPointerVisible(false);
}

void showMouse(Screen& s) {
    if (!s.mousePresent) return;
    if (s.pointerHidden > 0 && --s.pointerHidden == 0) s.mouse->setPointerVisible(true);
}

void hideMouse(Screen& s) {
    if (!s.mousePresent) return;
    if (s.pointerHidden++ == 0) s.mouse->setPointerVisible(false);
}

void mouseState(Screen& s, int16_t& buttons, int16_t& x, int16_t& y) {
    if (!s.mousePresent) {
        buttons = 0;
        x = y = -1;
        return;
    }
    const MouseState m = s.mouse->state();
    buttons = int16_t(m.buttons & 7);
    x = int16_t(m.x);
    y = int16_t(m.y);
}

}  // namespace kelpo
