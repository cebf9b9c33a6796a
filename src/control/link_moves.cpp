/*
 * Hands squares, passes and the farewell to the serial link on the session's port; a square also
 * takes the link divisor.
 */
#include "control/link_moves.h"

#include "control/session.h"
#include "devices/serial_link.h"

namespace kelpo {

void sendLinkMove(Session& s, Square q) {
    sendMoveOnLink(s.platform, s.linkPort, s.control.linkDivisor, int(q));
}

void sendLinkPass(Session& s) {
    sendByteOnLink(s.platform, s.linkPort, LINK_PASS);
}

void sendLinkFarewell(Session& s) {
    sendByteOnLink(s.platform, s.linkPort, LINK_FAREWELL);
}

}  // namespace kelpo
