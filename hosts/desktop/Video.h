#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "director/View.h"
#include "render/gles2/GlesFunctions.h"

namespace desktop {

// Where frames go: a real window or SDL's off-screen driver (no display needed; GL through EGL).
enum class Surface { Window, Offscreen };
// The GL context asked for first: a desktop compatibility context (Mesa's software rasteriser
// draws the game's frames on it a fifth faster than on an ES one) or OpenGL ES 2.0, as on a phone.
// Where the driver refuses the one asked for, the other is tried; the renderer draws on either.
enum class GlContext { Compatibility, Es2 };

struct VideoOptions {
    Surface surface = Surface::Window;
    int width = 1024, height = 768;  // window points
    const char* title = "plumwick";
    GlContext context = GlContext::Compatibility;
    vellum::SurfaceAttributes attributes;  // what the game asks of the GL surface
};

// The SDL video subsystem, a window and the GL context that draws into it. One at a time per
// process (the video driver is chosen at init). A window whose GL context cannot be made is still
// opened, so its events still come: nothing is drawn in it (said once in the log when it opens).
// It may be opened on one thread and used on another: the opening thread lets go of the context
// (release), then the thread that draws takes it (makeCurrent).
class Video {
public:
    // Null with `error` set when not even a window can be had. The context is current on this thread.
    static std::unique_ptr<Video> open(const VideoOptions& options, std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    bool hasContext() const { return context_ != nullptr; }
    bool es() const { return es_; }  // the context is OpenGL ES
    // The driver's version string ("OpenGL ES 3.2 Mesa ..."), or why there is no context.
    const std::string& description() const { return description_; }

    // GL entry points of the context (SDL's loader; the same for ES and desktop contexts).
    static vellum::gles2::ProcLoader procLoader();
    // The context made current on the calling thread (true without one; false with `error` set
    // when the driver refuses), or released from it.
    bool makeCurrent(std::string& error);
    void release();
    bool isCurrent() const { return context_ && SDL_GL_GetCurrentContext() == context_; }
    // Shows the frame drawn (a no-op off-screen, where there is no screen).
    void swap();
    // The drawable in pixels (larger than the window's points on high-density screens).
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;

private:
    Video() = default;
    bool createWithContext(const VideoOptions& options, Uint32 flags, bool es, std::string& why);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
    bool offscreen_ = false;
    bool videoStarted_ = false;
    std::string description_;
};

}  // namespace desktop
