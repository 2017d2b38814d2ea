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

// The game played in the page: the page's animation frames drive it, at most one game frame of
// exactly 1/60 s per 1/60 s of real time (a slow device slows the game rather than making it
// jump), touches and keys are queued for the next frame, and the page hidden / shown is the
// application's background / foreground. With the test clock the frames run only when the page's
// test calls step(), so a test can put real touch events between known frames.
class WebSession {
public:
    WebSession(vellum::Application& app, const vellum::Options& options, uint32_t seed, bool testClock);
    static WebSession* active();

    void animationFrame(double nowMs);
    void step(long frames);
    long frames() const { return sim_.frames(); }
    // One touch of one finger, in canvas CSS pixels (origin top left); phase as TouchPhase.
    void touch(int phase, int id, float x, float y);
    void backKey(bool pressed);
    void visibility(bool hidden);
    void resize(float cssWidth, float cssHeight);
    bool screenshot(const std::string& path) { return sim_.screenshot(path); }
    // Ends the recording (--record) with the frames run so far, so its replay stops here too.
    void finishRecording() { recorder_.finish(); }

private:
    vellum::Application& app_;
    vellum::Simulator sim_;
    vellum::InputRecorder recorder_;
    WebCanvas canvas_;
    bool testClock_;
    bool hidden_ = false;
    long framesToRun_ = 0;  // of the current step()
    bool firstDrawn_ = false;
    double lastFrameMs_ = -1;
};

}  // namespace web
