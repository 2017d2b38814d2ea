#pragma once
#include <EGL/egl.h>

#include <string>

namespace egl_test {

// A real OpenGL ES 2.0 context without a display (Mesa's surfaceless platform), drawing into a
// pbuffer of a view's size: what a phone's GL view gives the library, for tests. Destroying it is a
// lost context; a new one starts from nothing.
class EglPbuffer {
public:
    EglPbuffer() = default;
    ~EglPbuffer() { destroy(); }
    EglPbuffer(const EglPbuffer&) = delete;
    EglPbuffer& operator=(const EglPbuffer&) = delete;

    // Makes the context and a surface of the size, current on this thread.
    bool create(int width, int height, std::string& error);
    // The view changed size: a new surface for the same context.
    bool resize(int width, int height, std::string& error);
    void destroy();
    bool current() const { return context_ != EGL_NO_CONTEXT; }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace egl_test
