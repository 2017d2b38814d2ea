#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"
#include "render/DrawList.h"
#include "render/gles2/Gles2Renderer.h"

namespace vellum {
class Application;
}

namespace device {

// A finger as a phone's view reports it: its id and its point in the view's pixels (origin top left).
struct PixelTouch {
    int id = 0;
    float x = 0, y = 0;
};

// The game on a phone's GL view, in the order its Java side calls in, all on the GL thread:
// surface created (the first one launches the game), surface changed, draw frame, touches, the
// back key, pause and resume. What comes in malformed (a frame before any surface, a surface of no
// size or an absurd one, fingers never down, points that are no numbers, pause twice, resume
// without pause) is logged once and changes nothing.
class DeviceHost {
public:
    using AppFactory = std::function<vellum::Application&()>;
    explicit DeviceHost(AppFactory makeApp);

    // A new GL context is current (the first, or one after the old was lost): launches the game the
    // first time, then makes every GL resource (again), textures from their kept pixels.
    void surfaceCreated(const vellum::gles2::ProcLoader& loader);
    // The view's size in pixels: the design space is stretched over it (exact fit).
    void surfaceChanged(int width, int height);
    // One director step and the frame drawn. `frameTimeNanos` is the frame's time on a monotonic
    // clock: a frame on time steps exactly the director's interval, a late one the real time
    // since the last (at most four intervals, so a stall slows the game instead of making it jump).
    void drawFrame(int64_t frameTimeNanos);
    // The fingers of one event of one kind (several fingers move together).
    void touches(vellum::TouchPhase phase, const std::vector<PixelTouch>& fingers);
    void backKey();
    // The app goes to the background (every finger down is cancelled) or comes back.
    void pause();
    void resume();

    bool launched() const { return app_ != nullptr; }
    bool inBackground() const { return background_; }
    size_t fingersDown() const { return down_.size(); }
    int width() const { return width_; }
    int height() const { return height_; }
    vellum::gles2::Gles2Renderer& renderer() { return renderer_; }
    // The last frame drawn, as RGBA rows from the top.
    bool readPixels(std::vector<uint8_t>& rgba);

    static constexpr int kMaxSide = 16384;  // larger than any screen, within what GL can address

private:
    double stepFor(int64_t frameTimeNanos);
    void queue(vellum::TouchPhase phase, std::vector<std::pair<int, vellum::Vec2>> points);

    AppFactory makeApp_;
    vellum::Application* app_ = nullptr;
    vellum::gles2::Gles2Renderer renderer_{vellum::gles2::PixelPolicy::KeepForContextLoss};
    vellum::DrawList list_;
    int width_ = 0, height_ = 0;
    bool background_ = false;
    bool haveLastFrame_ = false;
    int64_t lastFrame_ = 0;
    std::map<int, vellum::Vec2> down_;  // fingers down by id, at their last design point
};

}  // namespace device
