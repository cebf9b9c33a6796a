/*
 * Connects two socket serial ports over loopback TCP and checks that they behave like a serial
 * line: bytes pass unchanged both ways, silence reads as -1, and a lost peer makes writes fail.
 * The listener has to be opened before the connector, and it outlives its first peer to serve a
 * second.
 */
#include "platform/serial_socket.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/free_port.h"

namespace kelpo {
namespace {

using kelpo::testing::freePort;

// Polls every 5 ms, so the default 400 tries allow about 2 seconds for a byte to arrive, while the
// 20 used where silence is expected cost about 100 ms. A zero byte is data, hence the test for b
// >= 0.
int readSoon(SerialPort& port, int tries = 400) {
    for (; tries > 0; --tries) {
        const int b = port.readByte();
        if (b >= 0) return b;
        usleep(5000);
    }
    return -1;
}

TEST(SerialSocket, AListenerAndAConnectorCarryRawBytesUntilOneHangsUp) {
    const std::string port = std::to_string(freePort());
    SocketSerialPort listener("tcp-listen:127.0.0.1:" + port);
    ASSERT_TRUE(listener.open(192)) << listener.lastError();
    EXPECT_EQ(listener.readByte(), -1);  // no peer yet: silent
    EXPECT_FALSE(listener.writeByte('x'));
    {
        SocketSerialPort peer("tcp:127.0.0.1:" + port);
        ASSERT_TRUE(peer.open(24)) << peer.lastError();
        for (uint8_t b : {uint8_t('F'), uint8_t('5'), uint8_t(13), uint8_t(27), uint8_t(0)}) {
            ASSERT_TRUE(peer.writeByte(b));
            EXPECT_EQ(readSoon(listener), b);
        }
        ASSERT_TRUE(listener.writeByte('D'));
        EXPECT_EQ(readSoon(peer), 'D');
    }
    // The peer is gone: reads find nothing and writes fail, without a signal.
    EXPECT_EQ(readSoon(listener, 20), -1);
    EXPECT_FALSE(listener.connected());
    EXPECT_FALSE(listener.writeByte('x'));
    // The listener takes the next peer.
    SocketSerialPort again("tcp:127.0.0.1:" + port);
    ASSERT_TRUE(again.open(192));
    ASSERT_TRUE(again.writeByte('c'));
    EXPECT_EQ(readSoon(listener), 'c');
    listener.close();
    EXPECT_EQ(readSoon(again, 20), -1);
    for (int k = 0; k < 3; ++k) again.writeByte('x');  // into a closed connection: no SIGPIPE
    // TCP can accept a write after the other end has closed and report the error only on a later
    // one, so failure is required only after three earlier writes.
    EXPECT_FALSE(again.writeByte('x'));
}

// The addresses lack a host or a port, or have a port that is zero, above 65535 or not a number;
// the last is a host name that does not resolve.
TEST(SerialSocket, BadAddressesAndAbsentPeersFailWithAReason) {
    for (const char* device :
         {"tcp:", "tcp:127.0.0.1", "tcp::80", "tcp:127.0.0.1:0", "tcp:127.0.0.1:99999",
          "tcp:127.0.0.1:8x", "tcp-listen:", "tcp-listen:port", "tcp:no.such.host.invalid:5000"}) {
        SocketSerialPort p(device);
        EXPECT_FALSE(p.open(192)) << device;
        EXPECT_FALSE(p.lastError().empty()) << device;
        EXPECT_FALSE(p.writeByte('x'));
        EXPECT_EQ(p.readByte(), -1);
    }
    const auto start = std::chrono::steady_clock::now();
    SocketSerialPort nobody("tcp:127.0.0.1:" + std::to_string(freePort()));
    EXPECT_FALSE(nobody.open(192));
    EXPECT_FALSE(nobody.lastError().empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(SocketSerialPort::understands("tcp-listen:7000"));
    EXPECT_FALSE(SocketSerialPort::understands("/dev/ttyS0"));
}

}  // namespace
}  // namespace kelpo
