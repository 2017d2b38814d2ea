#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/FingerTable.h"
#include "host/FrameTime.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "render/DrawList.h"
#include "render/gles2/Gles2Renderer.h"

namespace vellum {

class Application;

// A finger as a platform reports it: the platform's id for it and its point in the view's pixels
// (origin top left, rows down).
struct HostTouch {
    int64_t id = 0;
    float x = 0, y = 0;
};

// The one way a platform reaches the engine. Every host (the desktop window, the off-screen and
// headless runs, the phone's natives, the browser page) drives one of these, on the engine's
// thread, and nothing else: the surface's life, the raw input, the lifecycle and the frames.
// Each rule is applied here, once:
// - the view's size in pixels is the surface's; the design space is stretched over it (exact fit);
//   a size of nothing or beyond kMaxSide is refused;
// - fingers are tracked here (FingerTable): a reused id cancels the touch whose end never came,
//   a finger that is not down and a point that is no number are dropped, nothing is touched in
//   the background, and the background lets go of every finger;
// - a second background and a foreground without one are refused;
// - frame(now) steps the game by FrameTime's rule, then draws the running scene if there is a
//   surface that draws and the app is not in the background.
// What is refused is said once in the log, and changes nothing.
class HostContract {
public:
    using AppFactory = std::function<Application&()>;
    static constexpr int kMaxSide = 16384;  // larger than any screen, within what GL can address

    // Without an application the contract only draws (a surface of a benchmark's or a test's).
    explicit HostContract(AppFactory makeApp, gles2::PixelPolicy pixels = gles2::PixelPolicy::KeepForContextLoss);
    ~HostContract();
    HostContract(const HostContract&) = delete;
    HostContract& operator=(const HostContract&) = delete;

    // The app made (the native start-up), asked for its surface attributes, then launched; once.
    // A phone launches once its first surface is there, the other hosts when they are ready.
    void launch();
    bool launched() const { return app_ != nullptr; }
    Application* app() const { return app_; }

    // A GL context is current on this thread (the first, or a new one after a loss): every GL
    // resource is made (again), textures from their kept pixels.
    void surfaceCreated(const gles2::ProcLoader& loader);
    // The view's drawable size in pixels.
    void surfaceChanged(int width, int height);
    // The context went away with everything in it (its objects are not deleted).
    void surfaceLost();
    // Deletes the GL objects while the context is still current (a host closing its window).
    void surfaceDestroyed();
    bool draws() const { return renderer_.ready(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // One event of one kind (several fingers move together), in pixels.
    void touches(TouchPhase phase, const std::vector<HostTouch>& fingers);
    // The same in design points, under the caller's own finger ids (the simulator's scripts).
    void designTouches(TouchPhase phase, const std::vector<EventDispatcher::TouchPoint>& points);
    void key(KeyCode code, bool pressed);
    void backKey();  // pressed and released
    void background();
    void foreground();
    bool inBackground() const { return background_; }
    size_t fingersDown() const { return fingers_.size(); }
    // The game's id for a finger the host has down (null if it is not down).
    std::optional<int> gameIdOf(int64_t hostId) const { return fingers_.gameId(hostId); }

    // One frame at `nowNanos` on a monotonic clock, drawn unless `draw` is No. False when refused
    // (before the launch, or a surface without a size yet).
    enum class Draw { Yes, No };
    bool frame(int64_t nowNanos, Draw draw = Draw::Yes);
    // One frame of exactly `seconds` (the simulator's virtual clock).
    bool step(float seconds, Draw draw = Draw::Yes);
    // Draws the running scene now (a screenshot after input that came between frames).
    void drawNow();
    // The frame last drawn, as RGBA rows from the top; false when nothing can be read.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    gles2::Gles2Renderer& renderer() { return renderer_; }
    DrawList& drawList() { return list_; }

private:
    bool frameReady();
    void runFrame(float seconds, Draw draw);
    void deliver(TouchPhase phase, FingerTable::Outcome outcome);

    AppFactory makeApp_;
    Application* app_ = nullptr;
    gles2::Gles2Renderer renderer_;
    DrawList list_;
    FingerTable fingers_;
    FrameTime frameTime_;
    bool surfaceMade_ = false;
    int width_ = 0, height_ = 0;
    bool background_ = false;
};

}  // namespace vellum
