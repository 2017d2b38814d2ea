/*
 * Keeps off-screen drawing from running far ahead of the GPU: attach() looks up the GL calls, and
 * afterPresent() waits on the previous frame's fence or, without fences, finishes on every fourth
 * call.
 */
#include "desktop/FrameFence.h"

namespace desktop {

namespace {
constexpr GLuint64 kWaitNanoseconds = 1000000000ull;  // a stuck driver must not hang the run

template <typename F>
void load(F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}
}  // namespace

void FrameFence::attach() {
    if (!SDL_GL_GetCurrentContext()) return;
    load(finish_, "glFinish");
    // Core since GL 3.2, or the ARB extension on older contexts.
    if (SDL_GL_ExtensionSupported("GL_ARB_sync")) {
        load(fenceSync_, "glFenceSync");
        load(clientWaitSync_, "glClientWaitSync");
        load(deleteSync_, "glDeleteSync");
    }
    // One missing call rules out fences, and afterPresent() then uses finish_.
    if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) fenceSync_ = nullptr;
}

FrameFence::~FrameFence() {
    if (pending_ && deleteSync_ && SDL_GL_GetCurrentContext()) deleteSync_(pending_);
}

void FrameFence::afterPresent() {
    if (!finish_) return;
    if (!fenceSync_) {
        if (++frames_ % kFinishEvery == 0) finish_();
        return;
    }
    // The first call has no earlier fence, so waiting starts with the second.
    GLsync previous = pending_;
    pending_ = fenceSync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous) {
        clientWaitSync_(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        deleteSync_(previous);
    }
}

}  // namespace desktop
