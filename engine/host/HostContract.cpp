/*
 * Turns what a platform reports into calls on the application, the director and the renderer.
 * Touches go through the finger table, then wait in the director's queue until runFrame() calls
 * mainLoop(); after that the running scene is visited into the draw list and rendered. The
 * background flag ties the parts together: while it is set, input is refused and runFrame() steps
 * without drawing. launch() has to come before any frame, and once a surface has been made a valid
 * size has to arrive too.
 */
#include "host/HostContract.h"

#include <cmath>
#include <string>

#include "base/Log.h"
#include "director/Application.h"
#include "director/Director.h"
#include "host/InputTap.h"
#include "render/FrameStats.h"
#include "scene/Scene.h"

namespace vellum {

HostContract::HostContract(AppFactory makeApp, gles2::PixelPolicy pixels)
    : makeApp_(std::move(makeApp)), renderer_(pixels) {}

HostContract::~HostContract() = default;

// A second call returns at once. The factory's reference is kept as a plain pointer that is never
// deleted here, so the application must outlive the contract's use of it.
void HostContract::launch() {
    if (app_) return;
    if (!makeApp_) {
        log::error("a host contract without an application cannot launch one");
        return;
    }
    app_ = &makeApp_();
    app_->surfaceAttributes();
    app_->onLaunchFinished();
}

// ---------------------------------------------------------------- the surface

void HostContract::surfaceCreated(const gles2::ProcLoader& loader) {
    std::string error;
    if (!renderer_.createResources(loader, error)) log::error("the GL surface cannot draw the game: %s", error.c_str());
    // Set whether or not the resources were made: from now on frameReady() wants a size, while a
    // run that never makes a surface steps without one.
    surfaceMade_ = true;
}

void HostContract::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log::error("surface changed to %d x %d: no size the game can draw at; the last size stays", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    Director::getInstance()->getView()->setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

void HostContract::surfaceLost() { renderer_.contextLost(); }

void HostContract::surfaceDestroyed() {
    if (renderer_.ready()) renderer_.releaseResources();
}

// ---------------------------------------------------------------- input

namespace {
// A point that is no number is dropped here, said once.
bool isNumber(Vec2 at) {
    if (std::isfinite(at.x) && std::isfinite(at.y)) return true;
    if (log::once("touch-nan")) log::warn("a touch at a point that is no number is dropped");
    return false;
}
}  // namespace

void HostContract::deliver(TouchPhase phase, FingerTable::Outcome outcome) {
    // Once for the run: a storm of stray ids must not grow the log's memory of what it said.
    if (!outcome.unknown.empty() && log::once("touch-unknown"))
        log::warn("a touch of finger %lld, which is not down, is dropped (said once)",
                  static_cast<long long>(outcome.unknown.front()));
    auto* d = Director::getInstance();
    // Cancels are queued ahead of the event, so a game id used again ends its old touch before the
    // new one begins.
    if (!outcome.cancelled.empty()) d->queueTouches(TouchPhase::Cancelled, std::move(outcome.cancelled));
    if (!outcome.points.empty()) d->queueTouches(phase, std::move(outcome.points));
}

void HostContract::touches(TouchPhase phase, const std::vector<HostTouch>& fingers) {
    if (background_) return;  // the background let go of every finger; none is touched there
    auto* view = Director::getInstance()->getView();
    std::vector<FingerTable::HostPoint> points;
    for (const auto& f : fingers)
        if (isNumber({f.x, f.y})) points.push_back({f.id, view->windowToDesign({f.x, f.y})});
    FingerTable::Outcome outcome = fingers_.apply(phase, points, FingerTable::Ids::Smallest);
    // The tap reads the points here, under game ids, because the next line moves the outcome away.
    if (auto* tap = InputTap::active(); tap && !outcome.points.empty()) tap->touches(phase, outcome.points);
    deliver(phase, std::move(outcome));
}

void HostContract::designTouches(TouchPhase phase, const std::vector<EventDispatcher::TouchPoint>& points) {
    // Told before the checks below, so the tap also hears points that are no number and touches
    // made in the background.
    if (auto* tap = InputTap::active()) tap->touches(phase, points);
    if (background_) return;
    std::vector<FingerTable::HostPoint> fingers;
    for (const auto& [id, at] : points)
        if (isNumber(at)) fingers.push_back({id, at});
    deliver(phase, fingers_.apply(phase, fingers, FingerTable::Ids::AsGiven));
}

void HostContract::key(KeyCode code, bool pressed) {
    if (auto* tap = InputTap::active()) tap->key(code, pressed);
    if (background_) return;
    Director::getInstance()->queueKey(code, pressed);
}

void HostContract::backKey() {
    key(KeyCode::Back, true);
    key(KeyCode::Back, false);
}

// ---------------------------------------------------------------- lifecycle

void HostContract::background() {
    if (!app_ || background_) {
        log::warn("background while %s: nothing to do", app_ ? "in the background" : "not launched");
        return;
    }
    if (auto* tap = InputTap::active()) tap->background();
    // The platform reports nothing more of the fingers still down: whatever claimed them lets go.
    fingers_.cancelAll();
    // Queued, not delivered: touches already waiting go first, and the cancel reaches the
    // listeners when the next frame runs.
    Director::getInstance()->queueCancelAllTouches();
    background_ = true;
    app_->onEnteredBackground();
}

void HostContract::foreground() {
    if (!background_) {
        log::warn("foreground without a background: nothing to do");
        return;
    }
    if (auto* tap = InputTap::active()) tap->foreground();
    background_ = false;
    // Without this a long absence would step the capped four intervals; with it the next frame()
    // steps one.
    frameTime_.forget();  // the time away is not game time
    app_->onWillEnterForeground();
}

// ---------------------------------------------------------------- frames

bool HostContract::frameReady() {
    if (!app_) {
        if (log::once("frame-early")) log::warn("a frame before the game launched: nothing done");
        return false;
    }
    if (surfaceMade_ && (width_ <= 0 || height_ <= 0)) {
        if (log::once("frame-sizeless")) log::warn("a frame before the surface had a size: nothing done");
        return false;
    }
    return true;
}

bool HostContract::frame(int64_t nowNanos, Draw draw) {
    if (!frameReady()) return false;
    // At an interval of 1/60 s, a gap of 18 ms steps 16.7 ms, 30 ms steps 30 ms and 200 ms steps
    // 66.7 ms.
    runFrame(static_cast<float>(frameTime_.stepFor(nowNanos, Director::getInstance()->getAnimationInterval())), draw);
    return true;
}

// Leaves frameTime_ alone, so a later frame() still measures from the last frame() call.
bool HostContract::step(float seconds, Draw draw) {
    if (!frameReady()) return false;
    runFrame(seconds, draw);
    return true;
}

void HostContract::runFrame(float seconds, Draw draw) {
    Director::getInstance()->mainLoop(seconds);
    if (draw == Draw::Yes && !background_) drawNow();
}

void HostContract::drawNow() {
    if (!renderer_.ready() || width_ <= 0 || height_ <= 0) return;
    auto* d = Director::getInstance();
    const Size design = d->getWinSize();
    list_.clear();
    list_.setViewport(design, width_, height_);
    // With no scene running nothing is visited, and the window is still cleared to opaque black.
    if (auto* scene = d->getRunningScene()) scene->visit(list_, AffineTransform::identity());
    renderer_.clear({0, 0, 0, 255});
    renderer_.draw(list_, design, width_, height_);
    renderer_.endFrame();
    FrameStats::instance().frameDrawn(list_);
}

bool HostContract::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // Both are filled in even when the read fails.
    width = width_;
    height = height_;
    return renderer_.readPixels(width_, height_, rgba);
}

}  // namespace vellum
