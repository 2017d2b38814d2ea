#include "desktop/DesktopWindow.h"

#include "base/Log.h"
#include "desktop/PngWriter.h"

namespace desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(vellum::HostContract* host, const VideoOptions& options,
                                                   std::string& error) {
    auto video = Video::open(options, error);
    if (!video) return nullptr;
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(host, std::move(video), true));
}

std::unique_ptr<DesktopWindow> DesktopWindow::around(vellum::HostContract* host, std::unique_ptr<Video> video) {
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(host, std::move(video), false));
}

DesktopWindow::DesktopWindow(vellum::HostContract* host, std::unique_ptr<Video> video, bool withInput)
    : video_(std::move(video)) {
    // The desktop's context is never lost, so a cached picture's upload is its only copy.
    if (!host) own_ = std::make_unique<vellum::HostContract>(vellum::HostContract::AppFactory{},
                                                             vellum::gles2::PixelPolicy::ReleaseWhenCached);
    host_ = host ? host : own_.get();
    if (withInput) input_ = std::make_unique<DesktopInput>(*host_, video_->window());
    host_->drawList().setCollectArea(true);  // for --stats; a few multiplications a quad
    int width = 0, height = 0;
    video_->drawableSize(width, height);
    host_->surfaceChanged(width, height);
    if (!video_->hasContext()) {  // said when the video opened
        notDrawn_ = video_->description();
        return;
    }
    host_->surfaceCreated(Video::procLoader());
    if (!host_->draws()) {
        notDrawn_ = "the GL context cannot take the shaders";
        vellum::log::error("%s (%s): nothing is drawn", notDrawn_.c_str(), video_->description().c_str());
        return;
    }
    // A window is paced by its display; off-screen GL frames would pile up in the driver.
    if (video_->offscreen()) {
        fence_.attach(Video::procLoader());
        vellum::log::debug("off-screen frames are paced by %s", fence_.usesFences() ? "a GL fence" : "glFinish");
    }
}

DesktopWindow::~DesktopWindow() {
    // The GL objects go with the context, if it is current here; otherwise with the context alone.
    if (video_->isCurrent()) {
        fence_.release();
        host_->surfaceDestroyed();
    } else {
        host_->surfaceLost();
    }
}

void DesktopWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (input_) input_->handle(e);
    // Hands over the last gathered touches, which would otherwise wait for a later event.
    if (input_) input_->flush();
}

void DesktopWindow::present() {
    if (!host_->draws()) return;
    video_->swap();
    fence_.afterPresent();
}

bool DesktopWindow::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!host_->draws()) return false;
    host_->drawNow();
    return host_->readPixels(rgba, width, height);
}

bool DesktopWindow::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!host_->draws()) {
        vellum::log::error("screenshot %s: nothing is drawn (%s)", path.c_str(), notDrawn_.c_str());
        return false;
    }
    return readFrame(rgba, width, height) && writePng(path, rgba, width, height);
}

}  // namespace desktop
