// The command table: every command code of the main zone table and the one handler that runs
// it. The codes below 2000 (menu pages, the cursor, typed coordinates) have a table of their
// own, run while the loop waits for a command.
#pragma once

#include <cstdint>
#include <span>

#include "base/command_codes.h"

namespace kelpo {

struct Session;

using CommandHandler = void (*)(Session& s, Command code);

struct CommandRow {
    Command first;
    int count;  // the codes first .. first + count - 1 share the handler
    CommandHandler handler;
};

std::span<const CommandRow> commandTable();

// Runs the handler of the code; 0 when the table has no row for it (and nothing ran).
int dispatchCommand(Session& s, Command code);

// A code below 2000 returns the command that ends the wait, or None to wait on.
using WaitingHandler = Command (*)(Session& s, Command code);

struct WaitingRow {
    Command first;
    int count;
    WaitingHandler handler;
};

std::span<const WaitingRow> waitingTable();

// A code polled while the loop waits: from Exit on it ends the wait as it stands; below Exit
// its row runs (a code without one is dropped) and may end the wait with a command.
Command takeWaitingCode(Session& s, Command code);

}  // namespace kelpo
