#include <memory>

#include "base/Log.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopWindow.h"

namespace desktop {

vellum::HeadlessHooks offscreenRenderHooks() {
    VideoOptions options;
    options.surface = Surface::Offscreen;
    std::string error;
    // Shared by the hooks; the surface goes when the last copy of them does.
    std::shared_ptr<DesktopWindow> surface = DesktopWindow::open(nullptr, options, error);
    vellum::HeadlessHooks hooks;
    if (!surface) {
        vellum::log::error("cannot draw off-screen: %s", error.c_str());
        hooks.screenshot = [error](const std::string& path) {
            vellum::log::error("screenshot %s: nothing is drawn (%s)", path.c_str(), error.c_str());
            return false;
        };
        return hooks;
    }
    vellum::log::debug("drawing off-screen with SDL's %s renderer", surface->video().rendererName().c_str());
    hooks.frame = [surface] {
        surface->drawFrame();
        surface->present();  // runs the queued drawing; nothing is shown
    };
    hooks.screenshot = [surface](const std::string& path) { return surface->screenshot(path); };
    return hooks;
}

}  // namespace desktop
