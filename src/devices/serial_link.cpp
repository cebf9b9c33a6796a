/*
 * Sends moves and single bytes over the serial port that the platform gives for a port number.
 * Each sender looks the port up again and does nothing when there is none, so a game goes on
 * without a link.
 */
#include "devices/serial_link.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace kelpo {

SerialPort* linkSerialPort(Platform& p, int16_t port) {
    return p.serialPort(port);
}

int16_t linkSpeedIndex(int16_t divisor) {
    int16_t i = 6;
    // Each halving down to 24 lowers the index by one: 96 takes two, giving 4, and 1536 >> 4 is 96
    // again.
    for (int d = divisor; d > 24 && i > 2; d /= 2) --i;
    return i;
}

int16_t linkDivisorOf(int16_t index) {
    return int16_t(1536 >> index);
}

void setUpLinkPort(Platform& p, int16_t port, int16_t divisor) {
    SerialPort* sp = linkSerialPort(p, port);
    if (!sp) {
        std::fprintf(stderr, "kelpo: COM%d: no such port, the link is silent\n", port);
        return;
    }
    if (!sp->open(divisor)) {
        const std::string why = sp->lastError();
        std::fprintf(stderr, "kelpo: COM%d: %s, the link is silent\n", port,
                     why.empty() ? "cannot be opened" : why.c_str());
    }
}

void linkPause(Platform& p, int ms) {
    if (ms <= 0) return;
    // A platform that handles the pause itself returns true; otherwise events are pumped until the
    // time is up, at least once.
    if (p.pause(ms)) return;
    // The backend's pump waits a little when nothing is pending, so this does not spin.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        p.pumpEvents();
    } while (std::chrono::steady_clock::now() < end);
}

void sendMoveOnLink(Platform& p, int16_t port, int16_t divisor, int square) {
    SerialPort* sp = linkSerialPort(p, port);
    if (!sp || square < 0 || square > 63) return;
    linkPause(p, 3 * divisor);
    // Square 19 goes out as D and then 3, from 19 % 8 = 3 and 19 / 8 = 2.
    sp->writeByte(uint8_t('A' + square % 8));
    linkPause(p, 3 * divisor);
    sp->writeByte(uint8_t('1' + square / 8));
}

void sendByteOnLink(Platform& p, int16_t port, uint8_t byte) {
    if (SerialPort* sp = linkSerialPort(p, port)) sp->writeByte(byte);
}

}  // namespace kelpo
