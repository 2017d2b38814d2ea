/*
 * Keeps one process-wide channel, the simulator's until install() swaps in another.
 */
#include "common/HostChannel.h"

#include "base/Events.h"

namespace {
std::unique_ptr<HostChannel>& slot() {
    static std::unique_ptr<HostChannel> c = std::make_unique<SimulatorHostChannel>();
    return c;
}
}  // namespace

HostChannel& HostChannel::current() { return *slot(); }

// Destroys the channel held before, so a reference from current() must not be kept across this
// call; null leaves the old one in place.
void HostChannel::install(std::unique_ptr<HostChannel> channel) {
    if (channel) slot() = std::move(channel);
}

void SimulatorHostChannel::callStaticVoid(const char* classPath, const char* method, const char*) {
    vellum::Events::instance().emit("host", {{"class", classPath}, {"method", method}});
}
