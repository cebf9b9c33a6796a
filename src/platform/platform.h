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
    // Lets a backend process its window events; called on every input poll.
    void (*pump)(void* backend) = nullptr;
    void* backend = nullptr;
};

}  // namespace kelpo
