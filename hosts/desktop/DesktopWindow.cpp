#include "desktop/DesktopWindow.h"

#include "base/Log.h"
#include "desktop/PngWriter.h"
#include "director/Director.h"
#include "render/FrameStats.h"
#include "scene/Scene.h"

namespace desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(vellum::HostContract* host, const VideoOptions& options,
                                                   std::string& error) {
    auto video = Video::open(options, error);
    if (!video) return nullptr;
    auto w = around(host, std::move(video), options.draw);
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(w->video_->window(), &width, &height);
    if (host)
        host->surfaceChanged(width, height);
    else
        vellum::Director::getInstance()->getView()->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    return w;
}

std::unique_ptr<DesktopWindow> DesktopWindow::around(vellum::HostContract* host, std::unique_ptr<Video> video,
                                                     DrawPath path) {
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(host, std::move(video), path));
}

DesktopWindow::DesktopWindow(vellum::HostContract* host, std::unique_ptr<Video> video, DrawPath path)
    : video_(std::move(video)), renderer_(video_->renderer(), path) {
    if (host) input_ = std::make_unique<DesktopInput>(*host, video_->window());
    // A window is paced by its display; off-screen GL frames would pile up in the driver.
    if (video_->offscreen() && video_->accelerated()) {
        fence_.attach();
        vellum::log::debug("off-screen frames are paced by %s", fence_.usesFences() ? "a GL fence" : "glFinish");
    }
}

void DesktopWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (input_) input_->handle(e);
    if (input_) input_->flush();
}

void DesktopWindow::drawFrame() { renderer_.drawScene(vellum::Director::getInstance()->getRunningScene()); }

void DesktopWindow::present() {
    SDL_RenderPresent(video_->renderer());
    fence_.afterPresent();
    vellum::FrameStats::instance().frameDrawn(renderer_.drawList());
}

bool DesktopWindow::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    drawFrame();
    return renderer_.readPixels(rgba, width, height);
}

bool DesktopWindow::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    return readFrame(rgba, width, height) && writePng(path, rgba, width, height);
}

}  // namespace desktop
