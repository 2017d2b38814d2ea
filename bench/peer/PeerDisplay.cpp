// Apart from the peer's headers: Xlib's macros clash with their names.
#include <X11/Xlib.h>

namespace peer {

bool displayAvailable() {
    // Held open for the life of the process: an X server resets when its last client leaves, and
    // the peer, which closes its connection with each scene, would find no server to reopen.
    static Display* const connection = XOpenDisplay(nullptr);
    return connection != nullptr;
}

}  // namespace peer
