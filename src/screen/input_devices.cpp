/*
 * Wraps the platform's keyboard, mouse and tick services for the input loop and still gives an
 * answer when one of them is absent. The pointer functions share s.mousePresent and the nesting
 * count s.pointerHidden; mouseReset sets both, so it has to run before hiding and showing can
 * balance.
 */
#include "screen/input_devices.h"

namespace kelpo {

void pumpEvents(Screen& s) {
    s.platform.pumpEvents();
}

int16_t readKey(Screen& s, int16_t wait) {
    Keyboard* keyboard = s.platform.keyboard();
    Ticks* ticks = s.platform.ticks();
    int32_t lastTick = ticks ? ticks->now() : 0;
    int16_t left = wait;
    for (;;) {
        pumpEvents(s);
        if (keyboard && keyboard->keyPending()) {
            const int key = keyboard->readKey();
            if (key != 0) return int16_t(key);
        }
        if (wait == 0 || !keyboard) break;
        if (wait == -1) continue;  // the backend's pump waits briefly, so this does not spin
        if (!ticks) break;
        const int32_t now = ticks->now();
        // Only a change of the low 16 bits is looked for, so a jump of several ticks takes just
        // one off `left`.
        if (uint16_t(now) != uint16_t(lastTick)) {
            lastTick = now;
            if (--left == 0) break;
        }
    }
    return keyboard ? int16_t(keyboard->heldModifier()) : int16_t(0);
}

void mouseReset(Screen& s) {
    Mouse* mouse = s.platform.mouse();
    s.mousePresent = mouse && mouse->present();
    s.pointerHidden = 1;
    if (s.mousePresent) mouse->setPointerVisible(false);
}

void showMouse(Screen& s) {
    if (!s.mousePresent) return;
    // The pointer reappears only when the count falls from 1 to 0; a surplus call at 0 changes
    // nothing.
    if (s.pointerHidden > 0 && --s.pointerHidden == 0) s.platform.mouse()->setPointerVisible(true);
}

void hideMouse(Screen& s) {
    if (!s.mousePresent) return;
    if (s.pointerHidden++ == 0) s.platform.mouse()->setPointerVisible(false);
}

void mouseState(Screen& s, int16_t& buttons, int16_t& x, int16_t& y) {
    if (!s.mousePresent) {
        buttons = 0;
        x = y = -1;
        return;
    }
    const MouseState m = s.platform.mouse()->state();
    buttons = int16_t(m.buttons & 7);
    x = int16_t(m.x);
    y = int16_t(m.y);
}

}  // namespace kelpo
