#include "desktop/DesktopWindow.h"

#include "base/Log.h"
#include "desktop/PngWriter.h"
#include "director/Director.h"
#include "render/FrameStats.h"
#include "scene/Scene.h"

namespace desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(vellum::Application* app, const VideoOptions& options,
                                                   std::string& error) {
    auto video = Video::open(options, error);
    if (!video) return nullptr;
    auto w = around(app, std::move(video));
    int width = 0, height = 0;
    w->video_->windowSize(width, height);
    vellum::Director::getInstance()->getView()->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    return w;
}

std::unique_ptr<DesktopWindow> DesktopWindow::around(vellum::Application* app, std::unique_ptr<Video> video) {
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(app, std::move(video)));
}

DesktopWindow::DesktopWindow(vellum::Application* app, std::unique_ptr<Video> video) : video_(std::move(video)) {
    if (app) input_ = std::make_unique<DesktopInput>(*app);
    list_.setCollectArea(true);  // for --stats; a few multiplications a quad
    if (!video_->hasContext()) {  // said when the video opened
        notDrawn_ = video_->description();
        return;
    }
    std::string error;
    if (!renderer_.createResources(Video::procLoader(), error)) {
        notDrawn_ = "the GL context cannot take the shaders: " + error;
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
        renderer_.releaseResources();
    }
}

void DesktopWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (input_) input_->handle(e);
    if (input_) input_->flush();
}

// One frame: the scene into the draw list, the list to GL.
void DesktopWindow::drawFrame() {
    if (!renderer_.ready()) return;
    auto* director = vellum::Director::getInstance();
    int w = 0, h = 0;
    video_->drawableSize(w, h);
    list_.clear();
    list_.setViewport(director->getWinSize(), w, h);
    if (auto* scene = director->getRunningScene()) scene->visit(list_, vellum::AffineTransform::identity());
    renderer_.clear({0, 0, 0, 255});
    renderer_.draw(list_, director->getWinSize(), w, h);
    renderer_.endFrame();
}

void DesktopWindow::present() {
    if (!renderer_.ready()) return;
    video_->swap();
    fence_.afterPresent();
    vellum::FrameStats::instance().frameDrawn(list_);
}

bool DesktopWindow::readFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!renderer_.ready()) return false;
    drawFrame();
    video_->drawableSize(width, height);
    return renderer_.readPixels(width, height, rgba);
}

bool DesktopWindow::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer_.ready()) {
        vellum::log::error("screenshot %s: nothing is drawn (%s)", path.c_str(), notDrawn_.c_str());
        return false;
    }
    return readFrame(rgba, width, height) && writePng(path, rgba, width, height);
}

}  // namespace desktop
