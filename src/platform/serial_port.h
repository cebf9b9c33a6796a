// A serial port, raw 8N1, at 115200 / divisor baud.
#pragma once

#include <cstdint>

namespace kelpo {

class SerialPort {
  public:
    virtual ~SerialPort() = default;
    virtual bool open(int divisor) = 0;
    virtual void close() = 0;
    // One received byte 0..255, or -1 when none waits. Never blocks.
    virtual int readByte() = 0;
    virtual bool writeByte(uint8_t byte) = 0;
};

}  // namespace kelpo
