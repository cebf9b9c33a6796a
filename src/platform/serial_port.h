// A serial port, raw 8N1, at 115200 / divisor baud.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo {

// How long a send waits for a blocked line before it drops the byte.
constexpr int SERIAL_SEND_WAIT_MS = 3000;

class SerialPort {
  public:
    virtual ~SerialPort() = default;
    virtual bool open(int divisor) = 0;
    virtual void close() = 0;
    // One received byte 0..255, or -1 when none waits. Never blocks.
    virtual int readByte() = 0;
    // Waits a bounded time for the line; false when the byte could not go and was dropped.
    virtual bool writeByte(uint8_t byte) = 0;
    // Why the last open failed, for the user; empty when it did not.
    virtual std::string lastError() const { return {}; }
};

}  // namespace kelpo
