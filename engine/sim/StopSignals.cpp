/*
 * Notes SIGTERM or SIGINT in a flag that the frame loop polls after each frame.
 */
#include "sim/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace vellum::stopSignals {

namespace {
volatile std::sig_atomic_t noted = 0;

void note(int signal) { noted = signal; }
}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART | SA_RESETHAND;  // the second one is the default again
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int received() { return noted; }

}  // namespace vellum::stopSignals
