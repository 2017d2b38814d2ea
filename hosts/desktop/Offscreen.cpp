#include <SDL.h>

#include <memory>
#include <string>
#include <thread>

#include "base/Log.h"
#include "desktop/Desktop.h"
#include "desktop/DesktopWindow.h"
#include "director/Director.h"

namespace desktop {

namespace {

// Opening the GL surface takes tens of milliseconds (mostly the driver's libraries being loaded
// and started), so it runs on a thread of its own while the main thread launches the game; the
// launch hands it to the run's host contract (waiting for it, and moving its context to the main
// thread). Only SDL and the driver are touched on the opening thread: the renderer, which hooks
// into the texture cache, is made after the move.
//
// The opening thread is joined, not merely waited for, before its surface is used or closed: the
// thread's end still runs the driver's per-thread clean-up, which must not overlap the main thread
// deleting the context and shutting the driver down (a future of std::async may be ready while its
// thread is still ending).
class OffscreenSurface {
public:
    explicit OffscreenSurface(const VideoOptions& options)
        : opener_([this, options] {
              opened_.video = Video::open(options, opened_.error);
              if (opened_.video) opened_.video->release();
              SDL_TLSCleanup();  // SDL frees a thread's own state itself only on threads it made
          }) {}
    // A surface never taken over is closed here, on this thread, once the opening thread is gone.
    ~OffscreenSurface() { finishOpening(); }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Waits for the surface and makes it the contract's.
    void giveTo(vellum::HostContract& host) {
        if (finishOpening()) takeOver(host);
    }
    // The surface given; null (the reason logged once) when there is none.
    DesktopWindow* get() { return window_.get(); }
    // Before the contract goes: its GL objects with the context.
    void close() { window_.reset(); }
    const std::string& error() const { return error_; }

private:
    struct Opened {
        std::unique_ptr<Video> video;
        std::string error;
    };

    // True the first time: the opening thread has ended and what it opened can be taken.
    bool finishOpening() {
        if (!opener_.joinable()) return false;
        opener_.join();
        return true;
    }

    void takeOver(vellum::HostContract& host) {
        Opened opened = std::move(opened_);
        error_ = std::move(opened.error);
        if (opened.video && opened.video->makeCurrent(error_))
            window_ = DesktopWindow::around(&host, std::move(opened.video));
        if (!window_) {
            vellum::log::error("cannot draw off-screen: %s", error_.c_str());
            return;
        }
        vellum::log::debug("drawing off-screen on %s", window_->video().description().c_str());
    }

    Opened opened_;  // written by the opening thread only, until it is joined
    std::unique_ptr<DesktopWindow> window_;
    std::string error_;
    std::thread opener_;  // last: started once the members it writes exist
};

}  // namespace

vellum::HeadlessHooks offscreenRenderHooks() {
    VideoOptions options;
    options.surface = Surface::Offscreen;
    // The scene is built for the surface's size, known before it is open.
    vellum::Director::getInstance()->getView()->setFrameSize(
        {static_cast<float>(options.width), static_cast<float>(options.height)});
    // Shared by the hooks; the surface goes when the last copy of them does.
    auto surface = std::make_shared<OffscreenSurface>(options);
    vellum::HeadlessHooks hooks;
    hooks.launched = [surface](vellum::HostContract& host) { surface->giveTo(host); };
    // The contract draws each frame; presenting runs the queued drawing (nothing is shown).
    hooks.frame = [surface] {
        if (DesktopWindow* s = surface->get(); s && !s->inBackground()) s->present();
    };
    hooks.screenshot = [surface](const std::string& path) {
        if (DesktopWindow* s = surface->get()) return s->screenshot(path);
        vellum::log::error("screenshot %s: nothing is drawn (%s)", path.c_str(), surface->error().c_str());
        return false;
    };
    hooks.finished = [surface](vellum::HostContract&) { surface->close(); };
    return hooks;
}

}  // namespace desktop
