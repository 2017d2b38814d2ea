#include "desktop/Video.h"

#include <cstring>
#include <utility>

#include "base/Log.h"

namespace desktop {

namespace {
int renderDriverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}
}  // namespace

std::unique_ptr<Video> Video::open(const VideoOptions& options, std::string& error) {
    // The driver is picked when video starts, so the hint must come first. Off-screen overrides
    // whatever the environment asks for; a window goes where the environment says.
    if (options.surface == Surface::Offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // A touch screen delivers touch events; the copies SDL would make as mouse events are noise.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL's GL renderer only clears and reads back here; the draw list goes to GL through the
    // engine's own shaders or the fixed-function arrays. Its own shader programs (a dozen, built
    // when the renderer is made) would only lengthen the way to the first frame.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");

    std::unique_ptr<Video> v(new Video());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    v->videoStarted_ = true;
    v->offscreen_ = options.surface == Surface::Offscreen;

    Uint32 flags = options.surface == Surface::Offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (!options.software && v->createAccelerated(options, flags)) return v;
    std::string glError = options.software ? "not asked for" : SDL_GetError();
    if (v->createSoftware(options, flags)) {
        if (!options.software) vellum::log::warn("no OpenGL context (%s); drawing with SDL's software renderer", glError.c_str());
        return v;
    }
    error = std::string("cannot create a drawing surface: ") + SDL_GetError();
    return nullptr;
}

bool Video::createAccelerated(const VideoOptions& options, Uint32 flags) {
    int gl = renderDriverIndex("opengl");
    if (gl < 0) {
        SDL_SetError("SDL has no OpenGL renderer");
        return false;
    }
    const vellum::SurfaceAttributes& a = options.attributes;
    const std::pair<SDL_GLattr, int> attributes[] = {
        {SDL_GL_RED_SIZE, a.red},       {SDL_GL_GREEN_SIZE, a.green},     {SDL_GL_BLUE_SIZE, a.blue},
        {SDL_GL_ALPHA_SIZE, a.alpha},   {SDL_GL_DEPTH_SIZE, a.depth},     {SDL_GL_STENCIL_SIZE, a.stencil},
        {SDL_GL_MULTISAMPLEBUFFERS, a.multisample > 0 ? 1 : 0}, {SDL_GL_MULTISAMPLESAMPLES, a.multisample},
    };
    for (auto [attribute, value] : attributes) SDL_GL_SetAttribute(attribute, value);
    const Uint32 glFlags = flags | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, glFlags);
    if (!window_) {
        // No visual with all of that: a surface without the extras still draws the game.
        vellum::log::warn("no GL surface as asked (%s); trying the driver's default", SDL_GetError());
        SDL_GL_ResetAttributes();
        window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, glFlags);
    }
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, gl, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_SetError("%s", why.c_str());
        return false;
    }
    context_ = SDL_GL_GetCurrentContext();
    accelerated_ = true;
    rendererName_ = "opengl";
    return true;
}

bool Video::createSoftware(const VideoOptions& options, Uint32 flags) {
    window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    rendererName_ = "software";
    return true;
}

bool Video::takeContext(std::string& error) {
    if (context_ && SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot make the GL context current: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Video::releaseContext() {
    if (context_) SDL_GL_MakeCurrent(window_, nullptr);
}

void Video::outputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

Video::~Video() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace desktop
