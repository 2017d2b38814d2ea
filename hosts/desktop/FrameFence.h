#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

namespace desktop {

// Off-screen GL has no display to wait for, so nothing stops the driver from queueing frame after
// frame (and the memory each one holds). After each present this waits until the frame before it
// is done, leaving one frame in flight: the CPU still prepares the next frame while the last one
// is drawn. Uses a GL fence; where the context has none, a finish every few frames.
class FrameFence {
public:
    FrameFence() = default;
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // Binds to the GL context current on this thread (SDL's renderer's); a no-op without one.
    void attach();
    // Call right after presenting, with the renderer's context current.
    void afterPresent();
    bool active() const { return finish_ != nullptr; }
    bool usesFences() const { return fenceSync_ != nullptr; }

    static constexpr int kFinishEvery = 4;  // frames between finishes without fences

private:
    PFNGLFENCESYNCPROC fenceSync_ = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync_ = nullptr;
    PFNGLDELETESYNCPROC deleteSync_ = nullptr;
    void(APIENTRYP finish_)() = nullptr;
    GLsync pending_ = nullptr;
    int frames_ = 0;
};

}  // namespace desktop
