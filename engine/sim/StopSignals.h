#pragma once

namespace vellum {

// SIGTERM and SIGINT end a run cleanly: the handler only notes the signal, and the frame loop
// stops at the end of the frame it is in (Simulator throws Stopped from there), so the
// recording, the summary and the store are finished as at a normal end. A second signal while
// stopping ends the process at once, as it would have without the handler.
namespace stopSignals {

struct Stopped {};  // thrown out of the frame loop once a signal came

void install();
// The signal that asked the run to end, 0 while none did.
int received();
// The exit status that says so: 128 + the signal (143 for SIGTERM, 130 for SIGINT).
inline int exitStatus(int signal) { return 128 + signal; }

}  // namespace stopSignals
}  // namespace vellum
