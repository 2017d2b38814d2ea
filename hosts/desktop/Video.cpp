#include "desktop/Video.h"

#include <cstring>
#include <utility>

#include "base/Log.h"

namespace desktop {

namespace {

const char* glString(GLenum name) {
    auto getString = reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    const char* s = getString ? reinterpret_cast<const char*>(getString(name)) : nullptr;
    return s ? s : "";
}

// EGL keeps the bound API in its loader and in the driver. A driver kept loaded across contexts
// (the test programs pin it) can still hold the desktop API while a loader loaded afresh takes ES
// to be bound, and an ES context came out a desktop one; binding the other API first sets both.
// Off-screen GL is always EGL.
void bindEsApi() {
    constexpr unsigned kEglOpenGlEsApi = 0x30A0, kEglOpenGlApi = 0x30A2;
    auto bind = reinterpret_cast<unsigned (*)(unsigned)>(SDL_GL_GetProcAddress("eglBindAPI"));
    if (!bind) return;
    bind(kEglOpenGlApi);
    bind(kEglOpenGlEsApi);
}

const char* kindName(bool es) { return es ? "OpenGL ES 2.0" : "compatibility"; }

// What the next window's context is made with: the game's surface (or the driver's default one)
// and the kind of context.
void askFor(const vellum::SurfaceAttributes* a, bool es) {
    SDL_GL_ResetAttributes();
    if (a) {
        const std::pair<SDL_GLattr, int> attributes[] = {
            {SDL_GL_RED_SIZE, a->red},       {SDL_GL_GREEN_SIZE, a->green},     {SDL_GL_BLUE_SIZE, a->blue},
            {SDL_GL_ALPHA_SIZE, a->alpha},   {SDL_GL_DEPTH_SIZE, a->depth},     {SDL_GL_STENCIL_SIZE, a->stencil},
            {SDL_GL_MULTISAMPLEBUFFERS, a->multisample > 0 ? 1 : 0}, {SDL_GL_MULTISAMPLESAMPLES, a->multisample},
        };
        for (auto [attribute, value] : attributes) SDL_GL_SetAttribute(attribute, value);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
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

    std::unique_ptr<Video> v(new Video());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    v->videoStarted_ = true;
    v->offscreen_ = options.surface == Surface::Offscreen;

    const Uint32 flags = (v->offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_ALLOW_HIGHDPI;
    // The surface as asked before the kind of context: a driver without the kind asked for still
    // gets the game's surface. A failed try takes its window with it (the GL library is chosen
    // with the window, and the context's kind with the library).
    const bool preferEs = options.context == GlContext::Es2;
    std::string firstWhy;
    for (bool asked : {true, false}) {
        for (bool es : {preferEs, !preferEs}) {
            askFor(asked ? &options.attributes : nullptr, es);
            std::string why;
            if (v->createWithContext(options, flags, es, why)) {
                if (!asked)
                    vellum::log::warn("no GL surface as asked (%s); drawing on the driver's default", firstWhy.c_str());
                else if (es != preferEs)
                    vellum::log::debug("no %s context (%s); drawing on a %s one", kindName(preferEs), firstWhy.c_str(),
                                       kindName(es));
                return v;
            }
            if (firstWhy.empty()) firstWhy = why;
        }
    }
    // No GL here at all: the window still brings the game its events.
    SDL_GL_ResetAttributes();
    v->window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!v->window_) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    v->description_ = "no GL context: " + firstWhy;
    vellum::log::error("no GL context can be made (%s): nothing is drawn", firstWhy.c_str());
    return v;
}

bool Video::createWithContext(const VideoOptions& options, Uint32 flags, bool es, std::string& why) {
    window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags | SDL_WINDOW_OPENGL);
    if (window_ && es && offscreen_) bindEsApi();
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    const std::string version = glString(GL_VERSION);
    es_ = version.rfind("OpenGL ES", 0) == 0;
    // A driver may hand out another kind than asked; the renderer reads which it got.
    if (es_ != es) vellum::log::debug("asked for a %s context, got %s", kindName(es), version.c_str());
    description_ = version + " (" + glString(GL_RENDERER) + ")";
    // The frame pacer paces a window's frames (and the fence off-screen ones); a swap that waited for
    // the display too would add its own wait.
    SDL_GL_SetSwapInterval(0);
    return true;
}

vellum::gles2::ProcLoader Video::procLoader() {
    return [](const char* name) { return SDL_GL_GetProcAddress(name); };
}

bool Video::makeCurrent(std::string& error) {
    if (context_ && SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot make the GL context current: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Video::release() {
    if (context_) SDL_GL_MakeCurrent(window_, nullptr);
}

void Video::swap() {
    if (context_) SDL_GL_SwapWindow(window_);
}

void Video::drawableSize(int& w, int& h) const {
    if (context_)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    else
        SDL_GetWindowSize(window_, &w, &h);
}

void Video::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

Video::~Video() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace desktop
