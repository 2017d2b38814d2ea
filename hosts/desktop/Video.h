#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "director/View.h"

namespace desktop {

// Where frames go: a real window or SDL's off-screen driver (no display needed).
enum class Surface { Window, Offscreen };
// How a GL surface draws the draw list: the engine's OpenGL ES 2.0 renderer (shaders, as on a
// phone), or the fixed-function path it replaced (kept to compare the two).
enum class DrawPath { Shaders, FixedFunction };

struct VideoOptions {
    Surface surface = Surface::Window;
    int width = 1024, height = 768;  // window points
    const char* title = "plumwick";
    bool software = false;           // skip OpenGL and use SDL's software rasteriser
    DrawPath draw = DrawPath::Shaders;
    vellum::SurfaceAttributes attributes;  // what the game asks of the GL surface
};

// The SDL video subsystem, a window and an SDL renderer on it: OpenGL when a context can be made,
// SDL's software renderer otherwise. One at a time per process (the video driver is chosen at init).
// It may be opened on one thread and used on another: the opening thread lets go of the GL context
// (releaseContext), then the thread that draws takes it (takeContext).
class Video {
public:
    // Null with `error` set when not even a software surface can be had.
    static std::unique_ptr<Video> open(const VideoOptions& options, std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool accelerated() const { return accelerated_; }
    bool offscreen() const { return offscreen_; }
    const std::string& rendererName() const { return rendererName_; }
    // The GL context made current on the calling thread (true without one; false with `error` set
    // when the driver refuses), or released from it.
    bool takeContext(std::string& error);
    void releaseContext();
    // Drawable size in pixels (larger than the window's points on high-density screens).
    void outputSize(int& w, int& h) const;

private:
    Video() = default;
    bool createAccelerated(const VideoOptions& options, Uint32 windowFlags);
    bool createSoftware(const VideoOptions& options, Uint32 windowFlags);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;  // SDL's GL renderer's
    bool accelerated_ = false;
    bool offscreen_ = false;
    bool videoStarted_ = false;
    std::string rendererName_;
};

}  // namespace desktop
