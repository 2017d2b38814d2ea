#pragma once
#include <memory>

#include "WebCanvas.h"
#include "sim/InputRecorder.h"
#include "sim/Options.h"
#include "sim/Simulator.h"

namespace vellum {
class Application;
}

namespace web {

// The game played in the page, through the simulator's host contract: each animation frame is one
// game frame at the page's clock (the contract's frame-time rule: a page that draws 30 frames a
// second runs the game at its real speed, in steps of 1/30 s), touches and keys are handed to the
// contract for the next frame, and the page hidden / shown is the background / foreground. With
// the test clock the frames run only when the page's test calls step(), so a test can put real
// touch events between known frames.
class WebSession {
public:
    WebSession(vellum::Application& app, const vellum::Options& options, uint32_t seed, bool testClock);
    static WebSession* active();

    void animationFrame(double nowMs);
    void step(long frames);
    long frames() const { return sim_.frames(); }
    // How many times a frame found another running scene than the frame before.
    long sceneChanges() const { return sceneChanges_; }
    // One touch of one pointer (the browser's pointerId), in canvas pixels (origin top left);
    // phase as TouchPhase.
    void touch(int phase, int id, float x, float y);
    void backKey(bool pressed);
    void visibility(bool hidden);
    // In the background: the page hidden, or held upright behind its hint.
    bool paused();
    void resize(int pixelWidth, int pixelHeight);
    bool screenshot(const std::string& path) { return sim_.screenshot(path); }
    // Ends the recording (--record) with the frames run so far, so its replay stops here too.
    void finishRecording() { recorder_.finish(); }

private:
    vellum::Application& app_;
    vellum::Simulator sim_;
    vellum::InputRecorder recorder_;
    WebCanvas canvas_;
    bool testClock_;
    bool firstDrawn_ = false;
    const void* shownScene_ = nullptr;
    long sceneChanges_ = 0;
};

}  // namespace web
