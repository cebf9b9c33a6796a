// SIGTERM and SIGINT: the program leaves as after its exit question answered with yes, at its
// next wait for input, so that shutdown runs and nothing the user made is lost.
#pragma once

namespace kelpo {

void installQuitSignals();
bool quitSignalled();
// For tests: as if a signal had come (true) or forget one (false).
void setQuitSignalled(bool on);

}  // namespace kelpo
