#include "platform/serial_device.h"

#include "platform/serial_socket.h"
#include "platform/serial_termios.h"

namespace kelpo {

std::unique_ptr<SerialPort> makeSerialPort(const std::string& spec) {
    if (SocketSerialPort::understands(spec)) return std::make_unique<SocketSerialPort>(spec);
    return std::make_unique<TermiosSerialPort>(spec);
}

}  // namespace kelpo
