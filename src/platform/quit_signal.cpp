/*
 * Turns SIGTERM and SIGINT into one process-wide flag: the handler does nothing but store to it,
 * which is async-signal-safe, and ordinary code polls it through quitSignalled.
 */
#include "platform/quit_signal.h"

#include <csignal>

namespace kelpo {

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int) {
    signalled = 1;
}
}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() {
    return signalled != 0;
}

void setQuitSignalled(bool on) {
    signalled = on ? 1 : 0;
}

}  // namespace kelpo
