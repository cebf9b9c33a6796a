// The serial link under the game: which port it uses, its speed, the bytes of a move, a pass
// and the farewell, and the pauses between them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kelpo {

constexpr uint8_t LINK_PASS = 13, LINK_FAREWELL = 27;

// The port of that number (1 COM1, 2 COM2); null for 0 or a port the machine lacks.
SerialPort* linkSerialPort(Platform& p, int16_t port);

// The dialog numbers the speeds 2..6 (300..4800 baud); divisor = 1536 >> index.
int16_t linkSpeedIndex(int16_t divisor);
int16_t linkDivisorOf(int16_t index);

// Sets the port up at 115200 / divisor baud. A port that cannot be opened leaves a silent link
// and says why in one line on stderr.
void setUpLinkPort(Platform& p, int16_t port, int16_t divisor);

// Waits ms milliseconds, the window kept drawn and answering.
void linkPause(Platform& p, int ms);

// Each does nothing when port is 0. A move: pause, the column letter, pause, the row digit,
// each pause 3 x divisor ms.
void sendMoveOnLink(Platform& p, int16_t port, int16_t divisor, int square);
void sendByteOnLink(Platform& p, int16_t port, uint8_t byte);

}  // namespace kelpo
