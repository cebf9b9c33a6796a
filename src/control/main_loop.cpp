#include "control/main_loop.h"

#include <utility>

#include "control/command_table.h"
#include "control/pass_refresh.h"
#include "control/program_move.h"
#include "control/session.h"
#include "platform/quit_signal.h"
#include "screen/hot_zones.h"

namespace kelpo {

Command waitForCommand(Session& s) {
    GameControl& c = s.control;
    for (;;) {
        // A script that ended, a signal, or the window asked to close: only here, where the
        // program waits for its user, so that a game the program plays itself goes on.
        if (s.platform.quitting()) {
            c.screenMode = ScreenMode::None;
            return Command::None;
        }
        if (std::exchange(s.closeAsked, false) || s.platform.takeCloseRequest())
            return Command::Exit;
        s.clocks.clockTick();
        s.activityStep();
        const PolledInput in = pollInput(s.screen, s.zones, c.screenMode, c.menuPage, c.linkPort);
        c.eventSource = in.source;
        Command polled = in.command;
        if (c.firstRun) {
            polled = Command::Help;
            c.firstRun = 0;
        }
        const Command command = takeWaitingCode(s, polled);
        if (command != Command::None) return command;
    }
}

void mainLoopPass(Session& s) {
    GameControl& c = s.control;
    refreshPass(s);

    // The program's move or the user's command.
    Command command;
    if (c.screenMode == ScreenMode::Board && s.programPlays(s.side) && !c.holdProgram) {
        // Between two of its own moves the program still hears the window's close button and
        // a signal, which do not wait for a game it plays against itself to end.
        if (quitSignalled()) {
            c.screenMode = ScreenMode::None;
            return;
        }
        command = std::exchange(s.closeAsked, false) || s.platform.takeCloseRequest()
                      ? Command::Exit
                      : programMove(s);
    } else {
        command = waitForCommand(s);
    }
    c.keepAnalysis = 0;
    c.pendingCoordinate = 0;
    c.holdProgram = 0;
    if (c.screenMode == ScreenMode::None) return;
    if (command != Command::None) dispatchCommand(s, command);
    finishPass(s);
}

void runMainLoop(Session& s) {
    while (s.control.screenMode != ScreenMode::None) mainLoopPass(s);
}

}  // namespace kelpo
