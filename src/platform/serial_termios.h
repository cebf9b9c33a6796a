// A serial device of this machine (a tty, a USB adapter, a pty) as the program's serial port:
// raw 8N1, no flow control, reads that never block.
#pragma once

#include <string>

#include "platform/serial_port.h"

namespace kelpo {

class TermiosSerialPort final : public SerialPort {
  public:
    explicit TermiosSerialPort(std::string device) : device_(std::move(device)) {}
    ~TermiosSerialPort() override { close(); }
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    // Opens (or sets up again) at 115200 / divisor baud; false when the device cannot be opened
    // or the speed is not one the terminal driver offers.
    bool open(int divisor) override;
    void close() override;
    int readByte() override;
    bool writeByte(uint8_t byte) override;
    std::string lastError() const override { return error_; }

    const std::string& device() const { return device_; }

  private:
    std::string device_;
    int fd_ = -1;
    std::string error_;
};

}  // namespace kelpo
