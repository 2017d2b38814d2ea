/*
 * Turns the calls of a phone's GL view into a launch, director steps, drawn frames and queued
 * input. The first surface creates the application, and drawFrame then waits until the renderer is
 * ready and surfaceChanged has accepted a size. Touches and the back key go into the director's
 * queue, while down_ remembers which fingers the game has been told are down. pause and resume
 * flip background_, which makes touches and backKey do nothing.
 */
#include "device/DeviceHost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "director/Application.h"
#include "director/Director.h"
#include "scene/Scene.h"

namespace device {

using vellum::TouchPhase;
namespace log = vellum::log;

DeviceHost::DeviceHost(AppFactory makeApp) : makeApp_(std::move(makeApp)) {}

void DeviceHost::surfaceCreated(const vellum::gles2::ProcLoader& loader) {
    std::string error;
    // Comes before the launch check because a later surface needs its resources too, while the
    // launch happens once. A failure here does not hold up the launch; drawFrame asks
    // renderer_.ready() for itself.
    if (!renderer_.createResources(loader, error)) log::error("the GL surface cannot draw the game: %s", error.c_str());
    if (app_) return;
    // The native start-up: the surface is there, so the game asks its attributes and launches.
    app_ = &makeApp_();
    app_->surfaceAttributes();
    app_->onLaunchFinished();
}

void DeviceHost::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log::error("surface changed to %d x %d: no size the game can draw at; the last size stays", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    vellum::Director::getInstance()->getView()->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

// Gives the step in seconds. With an interval of 1/60 s (16.7 ms), gaps from 12.5 to 20.8 ms count
// as exactly 16.7 ms, a gap of 33 ms passes as it is, and one of 500 ms is cut to 66.7 ms.
double DeviceHost::stepFor(int64_t now) {
    const double interval = vellum::Director::getInstance()->getAnimationInterval();
    const bool first = !haveLastFrame_;
    const int64_t last = lastFrame_;
    haveLastFrame_ = true;
    // Stored on every path, even when the step is 0, so after a clock went back the next gap is
    // measured from the new time.
    lastFrame_ = now;
    if (first) return interval;
    const double real = static_cast<double>(now - last) * 1e-9;
    if (!(real > 0)) return 0;  // the same frame time again, or a clock that went back
    if (std::fabs(real - interval) <= interval / 4) return interval;
    return std::min(real, 4 * interval);
}

void DeviceHost::drawFrame(int64_t frameTimeNanos) {
    if (!app_ || !renderer_.ready()) {
        if (log::once("device-frame-early")) log::warn("draw frame before a surface was created: nothing drawn");
        return;
    }
    if (width_ <= 0 || height_ <= 0) {
        if (log::once("device-frame-sizeless")) log::warn("draw frame before the surface had a size: nothing drawn");
        return;
    }
    auto* d = vellum::Director::getInstance();
    // The step comes first: it may change the running scene, which is therefore fetched
    // afterwards. Without a scene the list stays empty and the frame is plain black.
    d->mainLoop(static_cast<float>(stepFor(frameTimeNanos)));
    list_.clear();
    list_.setViewport(d->getWinSize(), width_, height_);
    if (auto* scene = d->getRunningScene()) scene->visit(list_, vellum::AffineTransform::identity());
    renderer_.clear({0, 0, 0, 255});
    renderer_.draw(list_, d->getWinSize(), width_, height_);
    renderer_.endFrame();
}

void DeviceHost::queue(TouchPhase phase, std::vector<std::pair<int, vellum::Vec2>> points) {
    if (!points.empty()) vellum::Director::getInstance()->queueTouches(phase, std::move(points));
}

void DeviceHost::touches(TouchPhase phase, const std::vector<PixelTouch>& fingers) {
    if (background_) return;  // nothing is touched in the background; pause let go of every finger
    auto* view = vellum::Director::getInstance()->getView();
    std::vector<std::pair<int, vellum::Vec2>> points, cancelled;
    for (const auto& f : fingers) {
        if (!std::isfinite(f.x) || !std::isfinite(f.y)) {
            if (log::once("device-touch-nan")) log::warn("a touch at a point that is no number is dropped");
            continue;
        }
        const vellum::Vec2 at = view->windowToDesign({f.x, f.y});
        auto it = down_.find(f.id);
        if (phase == TouchPhase::Began) {
            // Finger 3 down at A that begins again at B yields Cancelled at A, then Began at B:
            // the cancelled list is queued ahead of the new one below.
            if (it != down_.end()) cancelled.emplace_back(f.id, it->second);  // its end never came
            down_[f.id] = at;
        } else if (it == down_.end()) {
            if (log::once("device-touch-unknown")) log::warn("a touch of finger %d, which is not down, is dropped", f.id);
            continue;
        } else if (phase == TouchPhase::Moved) {
            it->second = at;
        } else {
            // Ended and Cancelled both land here; the point passed on is the one just reported,
            // not the one stored.
            down_.erase(it);
        }
        points.emplace_back(f.id, at);
    }
    queue(TouchPhase::Cancelled, std::move(cancelled));
    queue(phase, std::move(points));
}

void DeviceHost::backKey() {
    if (background_) return;
    auto* d = vellum::Director::getInstance();
    d->queueKey(vellum::KeyCode::Back, true);
    d->queueKey(vellum::KeyCode::Back, false);
}

void DeviceHost::pause() {
    if (background_ || !app_) {
        log::debug("pause while %s: nothing to do", app_ ? "in the background" : "not launched");
        return;
    }
    // Copied before the map is cleared, and queued ahead of the background callback. A finger
    // still on the glass after resume is unknown, so its moves are dropped until it begins again.
    std::vector<std::pair<int, vellum::Vec2>> all(down_.begin(), down_.end());
    down_.clear();
    queue(TouchPhase::Cancelled, std::move(all));
    background_ = true;
    app_->onEnteredBackground();
}

void DeviceHost::resume() {
    if (!background_) {
        log::debug("resume without a pause: nothing to do");
        return;
    }
    background_ = false;
    // Makes the next stepFor return one plain interval.
    haveLastFrame_ = false;  // the time away is not game time
    app_->onWillEnterForeground();
}

bool DeviceHost::readPixels(std::vector<uint8_t>& rgba) { return renderer_.readPixels(width_, height_, rgba); }

}  // namespace device
