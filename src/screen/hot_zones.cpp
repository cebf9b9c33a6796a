/*
 * Turns mouse, keyboard and serial link into commands by one pass over a table of zones, and draws
 * those zones as buttons. Each poll works out the look every live zone should have and repaints
 * only where it differs from the drawnState kept in the table. A click holds the poll until the
 * button is released, while a right click goes to the help handler instead. After other code has
 * painted over the buttons, invalidateZones makes the next poll draw them again.
 */
#include "screen/hot_zones.h"

#include "screen/font.h"
#include "screen/input_devices.h"

namespace kelpo {

namespace {
// Pressed is sunken with a white label: look 2 for the filled looks 1 to 4, look 6 for those from
// 5 on, which leave the face unpainted.
int16_t pressedLook(int16_t style) {
    return style < 5 ? 2 : 6;
}

bool inside(const HotZone& z, int16_t x, int16_t y) {
    return x >= z.x1 && x <= z.x2 && y >= z.y1 && y <= z.y2;
}
}  // namespace

void drawButton(Screen& s, int16_t state, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                int16_t colours, const char* text, int16_t align) {
    // Looks count from 1, and 0 stands for not drawn. In f, bit 0 makes the label white, bit 1
    // raises the button and bit 2 leaves out the face. Look 4 gives f = 3: filled, raised, white
    // label.
    const int f = state - 1;
    const int16_t face = int16_t(colours & 0xFF);
    const int16_t light = int16_t((colours >> 8) & 0xFF);
    const int16_t dark = f >= 4 ? 9 : 8;
    const int16_t label = (f & 1) ? 15 : 0;
    int o = 1;
    auto line = [&](int ax, int ay, int bx, int by, int16_t colour) {
        fillRect(s, int16_t(ax), int16_t(ay), int16_t(bx), int16_t(by), colour);
    };

    const PointerHidden hidden(s);
    if (!(f & 4)) line(x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
    if (f & 2) {
        line(x1, y1, x2 - 1, y1, light);
        line(x1, y1 + 1, x1, y2 - 1, light);
        line(x1, y2, x2, y2, dark);
        line(x2, y1, x2, y2 - 1, dark);
        if (!(f & 4)) {
            line(x1 + 1, y2 - 1, x2 - 1, y2 - 1, dark);
            line(x2 - 1, y2 - 2, x2 - 1, y1 + 1, dark);
            // Only the filled raised button has no offset, so its label moves one pixel right and
            // down when it is pressed.
            o = 0;
        }
    } else {
        line(x1, y2, x1, y1, dark);
        line(x1 + 1, y1, x2, y1, dark);
        line(x1 + 1, y2, x2, y2, light);
        line(x2, y2 - 1, x2, y1 + 1, light);
    }
    const int16_t base = int16_t(y2 + o - 3);
    if (text) {
        if (align == 0)
            drawText(s, text, int16_t(x1 + o + 5), base, 0, label, -1);
        else if (align == 1)
            drawText(s, text, int16_t(((x1 + x2) >> 1) + o), base, 1, label, -1);
        else if (align == 2)
            drawText(s, text, int16_t(x2 + o - 6), base, 2, label, -1);
    }
}

PolledInput pollInput(Screen& s, HotZone* table, ScreenMode mode, int16_t page,
                      int16_t serialPort) {
    PolledInput in;
    Command help = Command::None;
    const HotZone* hit = nullptr;

    int16_t buttons = 0, x = -1, y = -1;
    mouseState(s, buttons, x, y);

    int16_t k = readKey(s, 0);
    if (k != 0) {
        in.source = InputSource::Key;
        in.key = k;
    } else if (serialPort != 0) {
        // The port is read only when no key was waiting, so a key takes precedence over the link
        // in the same poll.
        SerialPort* port = s.platform.serialPort(serialPort);
        const int byte = port ? port->readByte() : -1;
        // A peer sends moves, passes and its farewell; any other byte is line noise or a
        // hostile peer, and must not act as the key it equals (8 would take a move back).
        const bool linkByte = (byte >= 'a' && byte <= 'h') || (byte >= 'A' && byte <= 'H') ||
                              (byte >= '1' && byte <= '8') || byte == 13 || byte == 27;
        k = int16_t(linkByte ? byte : 0);
        in.source = InputSource::Link;
    }

    // The table has to end with a row whose x1 is ZONE_END. Where several live rows match, the
    // last one decides the command.
    for (HotZone* z = table; z->x1 != ZONE_END; ++z) {
        if (!liveIn(z->modes, mode)) continue;
        if (z->page != 0 && z->page != page) continue;
        int16_t look = z->style;
        // Without a mouse the position is (-1, -1), which must not reach the key-only rows.
        if (s.mousePresent && inside(*z, x, y)) {
            if (buttons != 0) {
                hit = z;
                if (buttons & 2) {
                    help = z->command;
                } else {
                    in.command = z->command;
                    in.source = InputSource::Click;
                    in.key = 0;
                }
                if (z->style != 0) look = pressedLook(z->style);
            } else if (z->style != 0) {
                // The pointer over a button turns its label white: look 1 becomes 2, 3 becomes 4
                // and 7 becomes 8, while even looks stay as they are.
                look = int16_t((z->style + 1) & 14);
            }
        }
        if (k != 0 && z->key == k) {
            in.command = z->command;
            if (z->style != 0) look = pressedLook(z->style);
        }
        // A zone of style 0 keeps look 0, so with a drawnState of 0 it is not painted.
        if (look != z->drawnState) {
            drawButton(s, look, z->x1, z->y1, z->x2, z->y2, z->colours, z->text, z->align);
            z->drawnState = look;
        }
    }

    if (help != Command::None) {
        // The handler is called with the button still down and waits for the release itself, as
        // showHelp does. Without a handler the wait happens here, or one press would count again
        // at every poll.
        if (s.help) {
            s.help->showHelp(s, help);
        } else {
            while (buttons != 0) {
                pumpEvents(s);
                mouseState(s, buttons, x, y);
            }
        }
        return in;
    }

    // A click takes effect on release: the loop keeps x and y current, so the test after it sees
    // where the button came up.
    while (buttons != 0) {
        pumpEvents(s);
        mouseState(s, buttons, x, y);
    }
    if (hit && !inside(*hit, x, y)) {
        // A press dragged off its button is cancelled.
        in = PolledInput{};
    }
    return in;
}

void invalidateZones(HotZone* table) {
    // A styled button's look is not 0, so the next poll paints each live one again.
    for (HotZone* z = table; z->x1 != ZONE_END; ++z) z->drawnState = 0;
}

void setZoneLatched(HotZone* table, Command command, int16_t down) {
    for (HotZone* z = table; z->x1 != ZONE_END; ++z) {
        if (z->command != command) continue;
        // Plain sensitive areas and key-only rows stay undrawn: a latched look would paint
        // a button over a rectangle that was never meant to be one.
        if (z->style != 0) {
            // Changes the look at rest but keeps the kind: filled buttons switch between 1 and 3,
            // those without a face between 5 and 7, the lower number being the sunken one.
            if (z->style < 5)
                z->style = down ? 1 : 3;
            else
                z->style = down ? 5 : 7;
        }
        z->drawnState = 0;
    }
}

}  // namespace kelpo
