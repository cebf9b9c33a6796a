// What the program is handed of the machine: its devices, and the backend's own part of the
// input loop.
#pragma once

#include "platform/input.h"
#include "platform/serial_port.h"
#include "platform/speaker.h"
#include "platform/ticks.h"
#include "platform/video.h"

namespace kelpo {

class Platform {
  public:
    virtual ~Platform() = default;

    // The devices; null where the machine has none.
    virtual Video* video() = 0;
    virtual Keyboard* keyboard() = 0;
    virtual Mouse* mouse() = 0;
    virtual Ticks* ticks() = 0;
    virtual Speaker* speaker() = 0;
    // 1 COM1, 2 COM2; null for any other number.
    virtual SerialPort* serialPort(int port) = 0;

    // Lets a backend process its window events and show what was drawn. The input loop calls it
    // once per pass; when nothing is pending it waits a few milliseconds, so that an idle loop
    // does not spin a core. Code that only checks for an interrupt (a search polling for Esc)
    // uses the keyboard and mouse directly, which never wait.
    virtual void pumpEvents() = 0;
    // True once a script ended or SIGTERM/SIGINT came: the program should leave as after the
    // exit command answered with yes.
    virtual bool quitting() = 0;
    // True once per click on the window's close button: the program asks its exit question.
    virtual bool takeCloseRequest() = 0;
    // Waits ms milliseconds with the window kept drawn and answering; false when the backend
    // has no such wait, and the caller pumps events until the time has passed. A headless run
    // lets virtual time pass instead.
    virtual bool pause(int ms) = 0;
};

// The devices a machine is made of; any of them may be absent.
struct Devices {
    Video* video = nullptr;
    Keyboard* keyboard = nullptr;
    Mouse* mouse = nullptr;
    Ticks* ticks = nullptr;
    Speaker* speaker = nullptr;
    SerialPort* com1 = nullptr;
    SerialPort* com2 = nullptr;
};

// A machine of the devices it is given and nothing else: no window events, never quitting, no
// pause of its own. The tools and the tests draw on it; the backends start from it.
class DevicePlatform : public Platform {
  public:
    DevicePlatform() = default;
    explicit DevicePlatform(const Devices& d) : devices(d) {}

    Video* video() override { return devices.video; }
    Keyboard* keyboard() override { return devices.keyboard; }
    Mouse* mouse() override { return devices.mouse; }
    Ticks* ticks() override { return devices.ticks; }
    Speaker* speaker() override { return devices.speaker; }
    SerialPort* serialPort(int port) override {
        return port == 1 ? devices.com1 : port == 2 ? devices.com2 : nullptr;
    }
    void pumpEvents() override {}
    bool quitting() override { return false; }
    bool takeCloseRequest() override { return false; }
    bool pause(int) override { return false; }

    Devices devices;
};

}  // namespace kelpo
