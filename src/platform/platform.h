// What the program is handed of the machine: one object of each interface.
#pragma once

#include "platform/input.h"
#include "platform/serial_port.h"
#include "platform/speaker.h"
#include "platform/ticks.h"
#include "platform/video.h"

namespace kelpo {

struct Platform {
    Video* video = nullptr;
    Keyboard* keyboard = nullptr;
    Mouse* mouse = nullptr;
    Ticks* ticks = nullptr;
    Speaker* speaker = nullptr;
    SerialPort* com1 = nullptr;
    SerialPort* com2 = nullptr;
    // Lets a backend process its window events and show what was drawn. The input loop calls it
    // once per pass; when nothing is pending it waits a few milliseconds, so that an idle loop
    // does not spin a core. Code that only checks for an interrupt (a search polling for Esc)
    // uses the keyboard and mouse directly, which never wait.
    void (*pump)(void* backend) = nullptr;
    // True once a script ended or SIGTERM/SIGINT came: the program should leave as after the
    // exit command answered with yes.
    bool (*quitRequested)(void* backend) = nullptr;
    // True once per click on the window's close button: the program asks its exit question.
    bool (*closeRequested)(void* backend) = nullptr;
    // Waits ms milliseconds with the window kept drawn and answering; none: the caller pumps
    // events until the time has passed. A headless run lets virtual time pass instead.
    void (*pause)(void* backend, int ms) = nullptr;
    void* backend = nullptr;

    void pumpEvents() const {
        if (pump) pump(backend);
    }
    bool quitting() const { return quitRequested && quitRequested(backend); }
    bool takeCloseRequest() const { return closeRequested && closeRequested(backend); }
};

}  // namespace kelpo
