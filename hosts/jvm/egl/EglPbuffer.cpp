/*
 * Gives GL code an offscreen OpenGL ES 2.0 context drawing into a pbuffer, so it needs no window.
 * create() opens the display, picks a config, makes the context and leaves the surface to
 * resize(), which can later replace it while the context and its GL objects live on. The context
 * becomes current on the calling thread, so drawing belongs on that thread. A failed step returns
 * false with its reason in `error`; whatever was built by then stays until destroy(), which
 * create() also runs first.
 */
#include "EglPbuffer.h"

#include <EGL/eglext.h>

#include <cstdio>

namespace egl_test {

namespace {
// eglGetError reports on the latest EGL call of this thread and resets, so this has to run before
// any further EGL call.
std::string eglError(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%x)", what, eglGetError());
    return buf;
}

// Tries Mesa's surfaceless platform first, as it needs no display server, then the default
// display. What comes back is already initialised, or EGL_NO_DISPLAY.
EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}
}  // namespace

bool EglPbuffer::create(int width, int height, std::string& error) {
    destroy();
    display_ = openDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        error = eglError("opening an EGL display");
        return false;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 16,  // the renderer draws opaque batches front to back
                                 EGL_NONE};
    EGLint n = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display_, attributes, &config_, 1, &n) || n < 1) {
        error = eglError("choosing an ES 2 pbuffer config");
        return false;
    }
    // eglCreateContext makes a context for whichever API is bound on the thread, so ES is bound
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        error = eglError("creating an ES 2 context");
        return false;
    }
    return resize(width, height, error);
}

bool EglPbuffer::resize(int width, int height, std::string& error) {
    if (context_ == EGL_NO_CONTEXT) {
        error = "no context";
        return false;
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display_, config_, size);
    if (surface == EGL_NO_SURFACE) {
        error = eglError("creating a pbuffer");
        return false;
    }
    // The old surface is let go only once the new one is current. If this fails, the new one is
    // destroyed and the old stays in use; the error is read first, before the destroy call can
    // replace it.
    if (!eglMakeCurrent(display_, surface, surface, context_)) {
        error = eglError("making the context current");
        eglDestroySurface(display_, surface);
        return false;
    }
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    surface_ = surface;
    return true;
}

void EglPbuffer::destroy() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a surface or context that is still current, so both are unbound
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
    // The display stays initialised: Mesa keeps one per process, and others may use it.
    display_ = EGL_NO_DISPLAY;
}

}  // namespace egl_test
