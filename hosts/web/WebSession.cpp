/*
 * Runs the played game for the page: the exported functions at the end find the one active session
 * and pass frames, touches, keys, visibility and size to it, and it passes them to the simulator
 * or its host contract. The constructor opens the canvas, starts a recording if asked, sets the
 * hooks and only then launches the game. After every frame the frame hook notes the first drawing
 * and any change of running scene, which the page polls as a count.
 */
#include "WebSession.h"

#include <emscripten.h>

#include "base/Log.h"
#include "director/Application.h"
#include "director/Director.h"
#include "WebPage.h"
#include "screens/BackKeyUse.h"

namespace web {

namespace {
// Set by the constructor and null before it, which is why each exported function checks it.
WebSession* g_active = nullptr;
}  // namespace

WebSession* WebSession::active() { return g_active; }

WebSession::WebSession(vellum::Application& app, const vellum::Options& options, uint32_t seed, bool testClock)
    : app_(app), sim_(app, vellum::gles2::PixelPolicy::KeepForContextLoss), testClock_(testClock) {
    g_active = this;
    // A failure is only logged: the simulator is still launched and its frames still run, with
    // nothing on the canvas.
    if (!canvas_.open("#canvas", sim_.contract())) vellum::log::error("no WebGL context: nothing is drawn");
    if (!options.record.empty()) {
        std::string error;
        // The recorder asks for the frame count through this call-back, so its input can be tied
        // to the simulator's own frames. A file that cannot be opened does not stop the game.
        if (!recorder_.open(options.record, seed, [this] { return sim_.frames(); }, error))
            vellum::log::error("%s", error.c_str());
    }
    sim_.setScreenshotHook([this](const std::string& path) { return canvas_.screenshot(path); });
    // Only a frame the page will show is drawn: with the test clock, the last of each step().
    sim_.setFrameDrawing(vellum::Simulator::FrameDrawing::LastOfStep);
    sim_.setFrameHook([this] {
        // The flag is read before it is set below, so the page hears of the first drawn frame
        // once, however many follow.
        if (!firstDrawn_ && canvas_.draws()) web::firstFrameDrawn();
        firstDrawn_ = firstDrawn_ || canvas_.draws();
        // Scenes are compared by address alone. The first one found differs from the initial null,
        // so it already counts as change 1.
        if (auto* scene = vellum::Director::getInstance()->getRunningScene(); scene != shownScene_) {
            shownScene_ = scene;
            ++sceneChanges_;
        }
    });
    // Comes last so that the surface, the recorder and the hooks are in place before the game
    // starts.
    sim_.launch();
}

void WebSession::animationFrame(double nowMs) {
    // With the test clock only step() advances the game, and in the background the browser's
    // frames are dropped.
    if (testClock_ || sim_.contract().inBackground()) return;
    // Milliseconds become whole nanoseconds: 16.5 ms is passed as 16500000.
    sim_.stepAt(static_cast<int64_t>(nowMs * 1e6));
}

void WebSession::step(long frames) { sim_.step(frames); }

void WebSession::touch(int phase, int id, float x, float y) {
    sim_.contract().touches(static_cast<vellum::TouchPhase>(phase), {{id, x, y}});
}

void WebSession::backKey(bool pressed) { sim_.contract().key(vellum::KeyCode::Back, pressed); }

void WebSession::visibility(bool hidden) {
    // The page may report the same state twice; only a real change reaches the simulator, so
    // background and foreground calls alternate.
    if (hidden == sim_.contract().inBackground()) return;
    if (hidden) sim_.background();
    else sim_.foreground();
}

bool WebSession::paused() { return sim_.contract().inBackground(); }

void WebSession::resize(int pixelWidth, int pixelHeight) { sim_.contract().surfaceChanged(pixelWidth, pixelHeight); }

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
    // Before the session exists the count is 0. It goes out as a double, which is JavaScript's own
    // number type.
    return s ? static_cast<double>(s->frames()) : 0;
}
EMSCRIPTEN_KEEPALIVE void plumwick_touch(int phase, int id, float x, float y) {
    if (auto* s = web::WebSession::active()) s->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void plumwick_back_key(int pressed) {
    if (auto* s = web::WebSession::active()) s->backKey(pressed != 0);
}
// How many times the running scene changed: the page reads the scene's edge colours anew.
EMSCRIPTEN_KEEPALIVE double plumwick_scene_changes() {
    auto* s = web::WebSession::active();
    return s ? static_cast<double>(s->sceneChanges()) : 0;
}
// 1 while the back key would do something in the game: the page then keeps a history entry for
// the browser's back button to come to the game instead of leaving.
EMSCRIPTEN_KEEPALIVE int plumwick_wants_back() {
    auto* s = web::WebSession::active();
    // In the background the answer is 0 even on a screen that uses the back key.
    return s && !s->paused() && screenUsesBackKey() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void plumwick_visibility(int hidden) {
    if (auto* s = web::WebSession::active()) s->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void plumwick_resize(int w, int h) {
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
