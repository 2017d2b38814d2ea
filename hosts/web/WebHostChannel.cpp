/*
 * Lets the simulator's channel handle each host call first, then tells the page its method name.
 */
#include "WebHostChannel.h"

#include "WebPage.h"

namespace web {

void WebHostChannel::callStaticVoid(const char* classPath, const char* method, const char* signature) {
    SimulatorHostChannel::callStaticVoid(classPath, method, signature);
    hostCall(method);
}

}  // namespace web
