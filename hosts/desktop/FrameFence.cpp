/*
 * Keeps the driver's queue of presented frames short by making the CPU wait. attach() looks up the
 * entry points and settles between fences and a periodic finish; afterPresent() then acts on that
 * choice through two pointers, a null finish_ meaning detached and a null fenceSync_ meaning no
 * fences.
 */
#include "desktop/FrameFence.h"

#include <cstdio>
#include <cstring>

namespace desktop {

namespace {
constexpr GLenum kSyncGpuCommandsComplete = 0x9117;
constexpr GLbitfield kSyncFlushCommandsBit = 0x1;
constexpr uint64_t kWaitNanoseconds = 1000000000ull;  // a stuck driver must not hang the run

template <typename F>
void load(const vellum::gles2::ProcLoader& loader, F& fn, const char* name) {
    fn = reinterpret_cast<F>(loader(name));
}

// Fences are core from OpenGL ES 3.0 and desktop GL 3.2, and an extension on older desktop contexts.
bool hasFences(const char* version, const char* extensions) {
    // "OpenGL ES 3.2 ..." is read from its tenth character, giving 3 and 2; desktop strings start
    // with the number.
    const bool es = std::strncmp(version, "OpenGL ES", 9) == 0;
    int major = 0, minor = 0;
    if (std::sscanf(version + (es ? 9 : 0), " %d.%d", &major, &minor) != 2) return false;
    if (es ? major >= 3 : (major > 3 || (major == 3 && minor >= 2))) return true;
    // Matches whole names only, so a longer name that merely contains this one doesn't count.
    for (const char* at = extensions; (at = std::strstr(at, "GL_ARB_sync")) != nullptr; at += 11)
        if ((at == extensions || at[-1] == ' ') && (at[11] == ' ' || at[11] == '\0')) return true;
    return false;
}
}  // namespace

void FrameFence::attach(const vellum::gles2::ProcLoader& loader) {
    decltype(&::glGetString) getString = nullptr;
    load(loader, getString, "glGetString");
    const char* version = getString ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    if (!version) return;  // no context current
    load(loader, finish_, "glFinish");
    const char* extensions = reinterpret_cast<const char*>(getString(GL_EXTENSIONS));
    if (hasFences(version, extensions ? extensions : "")) {
        load(loader, fenceSync_, "glFenceSync");
        load(loader, clientWaitSync_, "glClientWaitSync");
        load(loader, deleteSync_, "glDeleteSync");
    }
    // One missing entry point rules out fences altogether, leaving the finish.
    if (!fenceSync_ || !clientWaitSync_ || !deleteSync_) fenceSync_ = nullptr;
}

void FrameFence::release() {
    if (pending_ && deleteSync_) deleteSync_(pending_);
    pending_ = nullptr;
    fenceSync_ = nullptr;
    finish_ = nullptr;
}

void FrameFence::afterPresent() {
    if (!finish_) return;
    if (!fenceSync_) {
        if (++frames_ % kFinishEvery == 0) finish_();
        return;
    }
    // The new fence goes in before the wait on the old one, so this frame stays queued while the
    // previous completes; the first call has nothing to wait for.
    Sync previous = pending_;
    pending_ = fenceSync_(kSyncGpuCommandsComplete, 0);
    if (previous) {
        clientWaitSync_(previous, kSyncFlushCommandsBit, kWaitNanoseconds);
        deleteSync_(previous);
    }
}

}  // namespace desktop
