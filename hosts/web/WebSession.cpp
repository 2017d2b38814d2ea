/*
 * Turns calls from the page's JavaScript into calls on a single live session, which runs the
 * simulator, draws its frames and records input. The exported C functions at the end look the
 * session up through a file-wide pointer and do nothing, or return 0, while there is none. Time
 * enters through animationFrame() or step(). Both end in the simulator's step, whose frame hook
 * decides whether the canvas draws. Touches and keys go first to the input recorder, if one is
 * active, and then to the director's queue.
 */
#include "WebSession.h"

#include <emscripten.h>

#include "base/Log.h"
#include "director/Application.h"
#include "director/Director.h"
#include "WebPage.h"

namespace web {

namespace {
WebSession* g_active = nullptr;
constexpr double kFrameMs = 1000.0 / 60;
// Animation frames come every 1/60 s give or take a little; one that comes a bit early still
// runs a game frame rather than waiting a whole refresh for it.
constexpr double kEarlyMs = 2.0;
}  // namespace

WebSession* WebSession::active() { return g_active; }

WebSession::WebSession(vellum::Application& app, const vellum::Options& options, uint32_t seed, bool testClock)
    : app_(app), sim_(app), testClock_(testClock) {
    g_active = this;
    if (!canvas_.open("#canvas")) vellum::log::error("no WebGL context: nothing is drawn");
    if (!options.record.empty()) {
        std::string error;
        if (!recorder_.open(options.record, seed, [this] { return sim_.frames(); }, error))
            vellum::log::error("%s", error.c_str());
    }
    // The simulator has no canvas of its own, so screenshots go through this hook. Both hooks are
    // set before launch(), so whatever it runs already finds them.
    sim_.setScreenshotHook([this](const std::string& path) { return canvas_.screenshot(path); });
    // Only a frame the page will show is drawn: with the test clock, the last of each step().
    sim_.setFrameHook([this] {
        // animationFrame() leaves the count at 0, so its frames draw. step(3) makes the hook see
        // 3, 2 and 1, and only the last passes the test.
        if (!hidden_ && framesToRun_ <= 1) {
            canvas_.drawFrame();
            if (!firstDrawn_) web::firstFrameDrawn();
            firstDrawn_ = true;
        }
        if (framesToRun_ > 0) --framesToRun_;
    });
    sim_.launch();
}

void WebSession::animationFrame(double nowMs) {
    if (testClock_ || hidden_) return;
    // The limit is 16.67 - 2 = 14.67 ms. On a 120 Hz screen a call after 8.3 ms is dropped and the
    // one after 16.7 ms runs.
    if (lastFrameMs_ >= 0 && nowMs - lastFrameMs_ < kFrameMs - kEarlyMs) return;
    // After a stall the next frame is due a whole frame from now, not at once for every one missed.
    lastFrameMs_ = lastFrameMs_ < 0 || nowMs - lastFrameMs_ > 2 * kFrameMs ? nowMs : lastFrameMs_ + kFrameMs;
    sim_.step(1);
}

void WebSession::step(long frames) {
    framesToRun_ = frames;
    sim_.step(frames);
    framesToRun_ = 0;
}

void WebSession::touch(int phase, int id, float x, float y) {
    auto* view = vellum::Director::getInstance()->getView();
    std::vector<vellum::EventDispatcher::TouchPoint> points{{id, view->windowToDesign({x, y})}};
    auto p = static_cast<vellum::TouchPhase>(phase);
    // Recording comes before queueing because the points are moved away below. The recorder gets
    // design coordinates, not canvas pixels.
    if (auto* r = vellum::InputRecorder::active()) r->touches(p, points);
    vellum::Director::getInstance()->queueTouches(p, std::move(points));
}

void WebSession::backKey(bool pressed) {
    if (auto* r = vellum::InputRecorder::active()) r->key(vellum::KeyCode::Back, pressed);
    vellum::Director::getInstance()->queueKey(vellum::KeyCode::Back, pressed);
}

void WebSession::visibility(bool hidden) {
    // A repeated state is dropped, so background() and foreground() alternate.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) sim_.background();
    else sim_.foreground();
    // A negative time means no previous frame: the next animation frame runs at once and restarts
    // the clock, so hidden time is not caught up.
    lastFrameMs_ = -1;
}

void WebSession::resize(float cssWidth, float cssHeight) {
    if (cssWidth > 0 && cssHeight > 0) vellum::Director::getInstance()->getView()->setFrameSize({cssWidth, cssHeight});
}

}  // namespace web

// The page's entry points (plumwick-page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void plumwick_animation_frame(double nowMs) {
    if (auto* s = web::WebSession::active()) s->animationFrame(nowMs);
}
EMSCRIPTEN_KEEPALIVE void plumwick_step(int frames) {
    if (auto* s = web::WebSession::active()) s->step(frames);
}
EMSCRIPTEN_KEEPALIVE double plumwick_frames() {
    auto* s = web::WebSession::active();
    return s ? static_cast<double>(s->frames()) : 0;
}
EMSCRIPTEN_KEEPALIVE void plumwick_touch(int phase, int id, float x, float y) {
    if (auto* s = web::WebSession::active()) s->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void plumwick_back_key(int pressed) {
    if (auto* s = web::WebSession::active()) s->backKey(pressed != 0);
}
EMSCRIPTEN_KEEPALIVE void plumwick_visibility(int hidden) {
    if (auto* s = web::WebSession::active()) s->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void plumwick_resize(float w, float h) {
    if (auto* s = web::WebSession::active()) s->resize(w, h);
}
EMSCRIPTEN_KEEPALIVE void plumwick_finish_recording() {
    if (auto* s = web::WebSession::active()) s->finishRecording();
}
EMSCRIPTEN_KEEPALIVE int plumwick_screenshot(const char* path) {
    auto* s = web::WebSession::active();
    return s && s->screenshot(path) ? 1 : 0;
}
}
