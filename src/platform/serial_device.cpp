/*
 * Picks the port by prefix: a string SocketSerialPort understands becomes a TCP port, any other a
 * terminal path.
 */
#include "platform/serial_device.h"

#include "platform/serial_socket.h"
#include "platform/serial_termios.h"

namespace kelpo {

std::unique_ptr<SerialPort> makeSerialPort(const std::string& device) {
    if (SocketSerialPort::understands(device)) return std::make_unique<SocketSerialPort>(device);
    return std::make_unique<TermiosSerialPort>(device);
}

}  // namespace kelpo
