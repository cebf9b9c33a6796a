// The serial link: switching it (2231) and its parameters (2233).
#include "control/handlers.h"

#include "control/session.h"
#include "devices/serial_link.h"
#include "screen/hot_zones.h"
#include "screen/windows.h"
#include "screen/zone_tables.h"

namespace kelpo {

namespace {

void switchLink(Session& s) {
    GameControl& c = s.control;
    // The session's port is the live one, with 0 for off. The configured port is kept apart, so
    // switching off does not lose it.
    if (s.linkPort != 0) {
        s.showPicture("K5Mask06", 488, 424);
        s.linkPort = 0;
    } else {
        s.showPicture("K5Mask07", 488, 424);
        s.linkPort = c.configuredPort;
        setUpLinkPort(s.platform, s.linkPort, c.linkDivisor);
    }
    setZoneLatched(s.zones, Command::SerialLink, s.linkPort != 0 ? 1 : 0);
}

// The port and speed buttons; Enter keeps them, Esc leaves everything as it was.
void editLinkParameters(Session& s) {
    GameControl& c = s.control;
    Screen& sc = s.screen;
    // A copy of the table, so the latches set below last only as long as this dialog.
    std::array<HotZone, rs232Zones.size()> zones = rs232Zones;
    {
        WindowGuard window(sc, openWindow(sc, 335, 100, 455, 189, 12, 4, 7, 5));
        if (!window) return;
        const Command com1 = Command::Com1, confirm = Command::SerialConfirm;
        // Any configured port other than 1 is taken as 2.
        int16_t port = c.configuredPort == 1 ? 1 : 2;
        int16_t index = linkSpeedIndex(c.linkDivisor);
        setZoneLatched(zones.data(), Command::SerialPort + port, 1);
        // The index counts from the first port button, so the two ports take offsets 0 and 1 and
        // the five speeds 2 to 6.
        setZoneLatched(zones.data(), com1 + index, 1);
        Command command = Command::None;
        // This relies on the order of the codes: those below the confirm code only change a
        // choice, while that code and any above it end the dialog.
        while (command < confirm) {
            do {
                // Nothing has been stored yet, so a run that ends here keeps the old parameters.
                if (quitting(sc)) return;
                command = pollInput(sc, zones.data(), ScreenMode::Board, 0, 0).command;
            } while (command == Command::None);
            if (inRun(command, com1, 2)) {
                setZoneLatched(zones.data(), Command::SerialPort + port, 0);
                port = int16_t(command - com1 + 1);
                setZoneLatched(zones.data(), command, 1);
            } else if (inRun(command, com1 + 2, 5)) {
                setZoneLatched(zones.data(), com1 + index, 0);
                index = int16_t(command - com1);
                setZoneLatched(zones.data(), command, 1);
            }
        }
        window.close();
        // The choices stay in local variables until this point, which is how Esc leaves the
        // settings alone.
        if (command == confirm) {
            c.configuredPort = port;
            c.linkDivisor = linkDivisorOf(index);
        }
    }
    // A link in use is set up again at once, after Esc too, then with the old values. When it is
    // off, new parameters wait until it is switched on.
    if (s.linkPort != 0) {
        s.linkPort = c.configuredPort;
        setUpLinkPort(s.platform, s.linkPort, c.linkDivisor);
    }
}

}  // namespace

namespace commands {

void link(Session& s, Command command) {
    if (command == Command::SerialLink) switchLink(s);
    if (command == Command::SerialParameters) editLinkParameters(s);
}

}  // namespace commands

}  // namespace kelpo
