/*
 * Drives a local terminal device through one non-blocking descriptor, fd_, which is -1 while
 * closed. Opening checks the divisor first, then opens the device if needed and applies the line
 * settings, so calling it again changes the speed without reopening. Reads and writes fail quietly
 * while closed, and their errors leave the descriptor open.
 */
#include "platform/serial_termios.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kelpo {

namespace {

bool speedFor(int divisor, speed_t& speed) {
    // Divisor 12 gives 9600. The remainder test refuses 1530, which integer division would
    // otherwise turn into 75 baud.
    if (divisor <= 0 || 115200 % divisor != 0) return false;
    struct {
        int baud;
        speed_t speed;
    } constexpr SPEEDS[] = {{50, B50},       {75, B75},        {110, B110},     {150, B150},
                            {300, B300},     {600, B600},      {1200, B1200},   {2400, B2400},
                            {4800, B4800},   {9600, B9600},    {19200, B19200}, {38400, B38400},
                            {57600, B57600}, {115200, B115200}};
    for (const auto& s : SPEEDS)
        if (s.baud == 115200 / divisor) {
            speed = s.speed;
            return true;
        }
    return false;
}

}  // namespace

bool TermiosSerialPort::open(int divisor) {
    error_.clear();
    speed_t speed;
    if (!speedFor(divisor, speed)) {
        error_ = "no such speed";
        return false;
    }
    if (fd_ < 0) {
        // O_NOCTTY keeps the line from becoming the controlling terminal; O_NONBLOCK also keeps
        // open from waiting for a carrier.
        fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return false;
        }
    }
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
        error_ = std::strerror(errno);
        close();
        return false;
    }
    cfmakeraw(&tio);
    // CSIZE is a mask, so it must be cleared before CS8 is set. CLOCAL ignores the modem control
    // lines.
    tio.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // With software flow control off, the XON and XOFF bytes pass as data.
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        error_ = std::strerror(errno);
        close();
        return false;
    }
    return true;
}

void TermiosSerialPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int TermiosSerialPort::readByte() {
    if (fd_ < 0) return -1;
    unsigned char b;
    const ssize_t n = ::read(fd_, &b, 1);
    // No data and a read error both give -1.
    return n == 1 ? int(b) : -1;
}

bool TermiosSerialPort::writeByte(uint8_t byte) {
    if (fd_ < 0) return false;
    // The output buffer may be full while the line drains at its own speed; a line that stays
    // blocked (no peer, flow stopped) costs a bounded wait and the byte.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(SERIAL_SEND_WAIT_MS);
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd p{fd_, POLLOUT, 0};
        // The sleep limits the retry rate when poll returns early without POLLOUT.
        if (::poll(&p, 1, 50) != 0 && (p.revents & POLLOUT) == 0) usleep(10000);
    }
}

}  // namespace kelpo
