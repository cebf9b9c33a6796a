// The serial link: switching it (2231), its parameters (2233), and what is sent to the peer.
// The link module plugs its switch, dialog and pauses in here.
#include "control/link_commands.h"

#include "control/command_table.h"
#include "control/session.h"

namespace kelpo {

namespace {
SerialPort* linkPort(Session& s) {
    switch (s.control.linkPort) {
        case 1:
            return s.platform.com1;
        case 2:
            return s.platform.com2;
        default:
            return nullptr;
    }
}
}  // namespace

void sendLinkMove(Session& s, Square q) {
    if (SerialPort* port = linkPort(s)) {
        port->writeByte(uint8_t('A' + q % 8));
        port->writeByte(uint8_t('1' + q / 8));
    }
}

void sendLinkPass(Session& s) {
    if (SerialPort* port = linkPort(s)) port->writeByte(13);
}

void sendLinkFarewell(Session& s) {
    if (SerialPort* port = linkPort(s)) port->writeByte(27);
}

namespace commands {

void link(Session&, Command) {}

}  // namespace commands

}  // namespace kelpo
