/*
 * Turns SIGINT and SIGTERM into a flag that Install clears and arms, the handler sets and the loop
 * polls through Received, until Restore puts the earlier handlers back.
 */
#include "engine/app/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};
bool installed = false;

// Only stores to a volatile sig_atomic_t, since logging or allocating is not allowed in a signal
// handler.
extern "C" void OnQuitSignal(int signo) { received = signo; }

}  // namespace

void QuitSignals::Install() {
    if (installed) return;
    received = 0;
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    // One-shot: a second Ctrl-C kills a run that is stuck shutting down.
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, &previousInt);
    sigaction(SIGTERM, &sa, &previousTerm);
    installed = true;
}

void QuitSignals::Restore() {
    if (!installed) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    installed = false;
}

int QuitSignals::Received() { return received; }

}  // namespace engine
