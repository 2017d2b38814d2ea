/*
 * Keeps the latest constructed application and the host's URL opener in function-local statics, so
 * static calls reach both.
 */
#include "director/Application.h"

#include "base/Events.h"
#include "base/Log.h"

namespace vellum {

namespace {
Application*& current() {
    static Application* a = nullptr;
    return a;
}
Application::URLOpener& opener() {
    static Application::URLOpener o;
    return o;
}
}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // Destroying an older application leaves a newer one registered.
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() { return current(); }

bool Application::openURL(const std::string& url) {
    // Emitted before the opener check, so requests are reported even without an opener.
    Events::instance().emit("url", {{"url", url}});
    if (!opener()) return false;
    bool ok = opener()(url);
    if (!ok) log::warn("could not open %s", url.c_str());
    return ok;
}

void Application::setURLOpener(URLOpener o) { opener() = std::move(o); }

}  // namespace vellum
