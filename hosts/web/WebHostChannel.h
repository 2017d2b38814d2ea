#pragma once
#include "common/HostChannel.h"

namespace web {

// The page as the game's host: every request is a `host` event as in the simulator (so a
// recording's replay logs the same), and the page hears each one (plumwickPage.hostCall), which
// is how it learns that the title screen handed the back key to the host.
class WebHostChannel : public SimulatorHostChannel {
public:
    void callStaticVoid(const char* classPath, const char* method, const char* signature) override;
};

}  // namespace web
