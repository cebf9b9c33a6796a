// The port behind a --com option: a terminal device, or a network address (tcp:HOST:PORT,
// tcp-listen:[HOST:]PORT). Nothing is opened until the link is switched on.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_port.h"

namespace kelpo {

constexpr const char* DEFAULT_COM1 = "/dev/ttyS0";
constexpr const char* DEFAULT_COM2 = "/dev/ttyS1";

std::unique_ptr<SerialPort> makeSerialPort(const std::string& device);

}  // namespace kelpo
