#pragma once
#include <mutex>

namespace device {

// The engine runs on one thread, but a phone calls in on two: the activity's (start, the host's
// inward calls) and the GL view's (surface, frames, touches). Every native holds this while it is
// in the engine, so a call from the one waits for a frame on the other to end. Recursive: a
// native that calls into Java may be called back on the same thread.
inline std::recursive_mutex& engineLock() {
    static std::recursive_mutex m;
    return m;
}

}  // namespace device
