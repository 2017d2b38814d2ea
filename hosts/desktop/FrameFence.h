#pragma once
#include <cstdint>

#include "render/gles2/GlesFunctions.h"

namespace desktop {

// Off-screen GL has no display to wait for, so nothing stops the driver from queueing frame after
// frame (and the memory each one holds). After each present this waits until the frame before it
// is done, leaving one frame in flight: the CPU still prepares the next frame while the last one
// is drawn. Uses a GL fence (ES 3, desktop GL 3.2 or GL_ARB_sync); where the context has none, a
// finish every few frames.
class FrameFence {
public:
    FrameFence() = default;
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // Binds to the GL context current on this thread; `loader` fetches its entry points.
    void attach(const vellum::gles2::ProcLoader& loader);
    // Call right after presenting, with the context current.
    void afterPresent();
    // Deletes the fence still pending (the context current); the fence is then detached.
    void release();
    bool active() const { return finish_ != nullptr; }
    bool usesFences() const { return fenceSync_ != nullptr; }

    static constexpr int kFinishEvery = 4;  // frames between finishes without fences

private:
    using Sync = struct FenceObject*;  // GLsync, opaque
    Sync(GL_APIENTRYP fenceSync_)(GLenum condition, GLbitfield flags) = nullptr;
    GLenum(GL_APIENTRYP clientWaitSync_)(Sync sync, GLbitfield flags, uint64_t timeout) = nullptr;
    void(GL_APIENTRYP deleteSync_)(Sync sync) = nullptr;
    void(GL_APIENTRYP finish_)() = nullptr;
    Sync pending_ = nullptr;
    int frames_ = 0;
};

}  // namespace desktop
