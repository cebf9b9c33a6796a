// A network connection as the program's serial port: the same raw byte stream as a serial line,
// over TCP. "tcp:HOST:PORT" connects to a peer; "tcp-listen:PORT" or "tcp-listen:HOST:PORT"
// waits for one, taking it in while the program polls. The speed is the line's own; the divisor
// is only checked.
#pragma once

#include <string>

#include "platform/serial_port.h"

namespace kelpo {

class SocketSerialPort final : public SerialPort {
  public:
    // Whether the device is a network address rather than a terminal.
    static bool understands(const std::string& device);
    explicit SocketSerialPort(std::string device) : device_(std::move(device)) {}
    ~SocketSerialPort() override { close(); }
    SocketSerialPort(const SocketSerialPort&) = delete;
    SocketSerialPort& operator=(const SocketSerialPort&) = delete;

    // Connects (at most a few seconds) or starts listening; set up again, an open port stays.
    bool open(int divisor) override;
    void close() override;
    int readByte() override;
    bool writeByte(uint8_t byte) override;
    std::string lastError() const override { return error_; }

    bool connected() const { return peer_ >= 0; }

  private:
    bool takePeer();  // a listening port: accepts a waiting peer; true when one is there
    void dropPeer();

    std::string device_;
    int peer_ = -1;
    int listener_ = -1;
    std::string error_;
};

}  // namespace kelpo
