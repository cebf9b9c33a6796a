#include "control/main_loop.h"

#include <utility>

#include "board/position.h"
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
        const PolledInput in = pollInput(s.screen, s.zones, c.screenMode, s.menuPage, c.linkPort);
        s.eventSource = in.source;
        Command polled = in.command;
        if (s.firstRun) {
            polled = Command::Help;
            s.firstRun = 0;
        }
        // From the link, 13 is the peer's pass and nothing else: it never plays the square
        // under the cursor, which the peer did not choose and would not hear of, nor acts as
        // Enter on the record sheet or the set-up.
        if (in.source == InputSource::Link &&
            ((polled == Command::PlayMove && mobilityOf(s.current(), s.current().sideToMove) > 0) ||
             polled == Command::RecordEnter || polled == Command::CycleSquare))
            continue;
        const Command command = takeWaitingCode(s, polled);
        if (command != Command::None) return command;
    }
}

void mainLoopPass(Session& s) {
    GameControl& c = s.control;
    refreshPass(s);

    // The program's move or the user's command.
    Command command;
    if (c.screenMode == ScreenMode::Board && s.programPlays(s.side) && !s.holdProgram) {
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
    s.keepAnalysis = 0;
    s.pendingCoordinate = 0;
    s.holdProgram = 0;
    if (c.screenMode == ScreenMode::None) return;
    if (command != Command::None) {
        s.failedWrite = false;  // the message has been seen: the next command ends it
        dispatchCommand(s, command);
    }
    finishPass(s);
}

void runMainLoop(Session& s) {
    while (s.control.screenMode != ScreenMode::None) mainLoopPass(s);
}

}  // namespace kelpo
