#include "platform/serial_termios.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kelpo {
namespace {

// The far end of a pseudo-terminal stands in for the other machine.
class Pty {
  public:
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
    int readFar() {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1) return -1;
        unsigned char b;
        return read(master, &b, 1) == 1 ? b : -1;
    }
    int master = -1;
    std::string slave;
};

TEST(SerialTermios, BytesGoBothWaysRawAndReadsNeverBlock) {
    Pty pty;
    if (pty.slave.empty()) GTEST_SKIP() << "no pseudo-terminals here";
    TermiosSerialPort port(pty.slave);
    EXPECT_FALSE(port.writeByte('x'));  // not open yet
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_FALSE(port.open(7));  // 115200 / 7 is no speed
    ASSERT_TRUE(port.open(192));
    EXPECT_EQ(port.readByte(), -1);
    // 13 and 10 and 27 pass unchanged: the line is raw.
    for (uint8_t b :
         {uint8_t('C'), uint8_t('3'), uint8_t(13), uint8_t(10), uint8_t(27), uint8_t(0xFF)}) {
        ASSERT_TRUE(port.writeByte(b));
        EXPECT_EQ(pty.readFar(), b);
    }
    const unsigned char in[] = {'f', '5', 13};
    ASSERT_EQ(write(pty.master, in, 3), 3);
    int got[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        for (int tries = 0; tries < 200 && (got[i] = port.readByte()) == -1; ++tries) usleep(5000);
    EXPECT_EQ(got[0], 'f');
    EXPECT_EQ(got[1], '5');
    EXPECT_EQ(got[2], 13);
    ASSERT_TRUE(port.open(24));  // set up again while open
    port.close();
    EXPECT_FALSE(port.writeByte('x'));
    TermiosSerialPort missing("/nonexistent/tty");
    EXPECT_FALSE(missing.open(192));
    EXPECT_FALSE(missing.lastError().empty());
}

TEST(SerialTermios, ASendToALineThatNeverDrainsGivesUp) {
    Pty pty;
    if (pty.slave.empty()) GTEST_SKIP() << "no pseudo-terminals here";
    TermiosSerialPort port(pty.slave);
    ASSERT_TRUE(port.open(24));
    // Nobody reads the far end: the buffer fills, and then a byte is dropped after a bounded wait.
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    while (sent < 1 << 20 && port.writeByte('x')) ++sent;
    EXPECT_LT(sent, 1 << 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace kelpo
