/*
 * Draws the game's running scene into a browser canvas through WebGL and reads the picture back.
 * Opening creates the context, builds the renderer's GL resources and then registers the loss and
 * restore callbacks, which take those resources down and build them again around the same context
 * handle. Drawing and reading pixels both depend on the renderer being ready, so they do nothing
 * useful before a successful opening. The canvas opened last is also remembered globally, for the
 * page to query.
 */
#include "WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "base/Log.h"
#include "desktop/PngWriter.h"
#include "director/Director.h"
#include "scene/Scene.h"

namespace web {

namespace {

const WebCanvas* g_drawing = nullptr;  // the canvas the page's test asks about

// WebGL's functions are linked in: the renderer's loader finds them by name.
void* linkedFunction(const char* name) {
// Each function in the renderer's list becomes one name comparison that returns the address of the
// linked function; a name outside the list gives null.
#define WEB_GL_FUNCTION(f) \
    if (std::strcmp(name, #f) == 0) return reinterpret_cast<void*>(&::f);
    VELLUM_GLES2_FUNCTIONS(WEB_GL_FUNCTION)
#undef WEB_GL_FUNCTION
    return nullptr;
}

}  // namespace

// A lost context keeps nothing on the GPU: the pictures' pixels stay in memory for the next one.
WebCanvas::WebCanvas() : renderer_(vellum::gles2::PixelPolicy::KeepForContextLoss) {}

WebCanvas::~WebCanvas() {
    // Cleared only if it points here, so destroying an older canvas does not hide a newer one.
    if (g_drawing == this) g_drawing = nullptr;
}

bool WebCanvas::open(const char* selector) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = false;  // the page behind never shows through
    a.depth = true;
    a.stencil = true;
    a.antialias = false;
    a.premultipliedAlpha = false;
    a.preserveDrawingBuffer = true;  // screenshots read the frame after it was shown
    // Major version 1 is WebGL 1, the counterpart of OpenGL ES 2.0.
    a.majorVersion = 1;
    a.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &a);
    if (ctx <= 0) return false;
    emscripten_webgl_make_context_current(ctx);
    context_ = static_cast<int>(ctx);
    std::string error;
    if (!renderer_.createResources(linkedFunction, error)) {
        vellum::log::error("WebGL cannot draw the game: %s", error.c_str());
        return false;
    }
    // Both callbacks receive this raw pointer, so the canvas must stay at one address and outlive
    // them.
    emscripten_set_webglcontextlost_callback(selector, this, false, lost);
    emscripten_set_webglcontextrestored_callback(selector, this, false, restored);
    g_drawing = this;
    return true;
}

int WebCanvas::lost(int, const void*, void* self) {
    vellum::log::warn("the browser took the WebGL context away; the game draws again when it is back");
    static_cast<WebCanvas*>(self)->renderer_.contextLost();
    // Returning nonzero makes Emscripten prevent the event's default action; without that the
    // browser would not restore the context.
    return 1;
}

int WebCanvas::restored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    // GL calls go to whichever context is current, so this must precede rebuilding the resources.
    emscripten_webgl_make_context_current(canvas->context_);
    std::string error;
    if (!canvas->renderer_.createResources(linkedFunction, error))
        vellum::log::error("WebGL cannot draw the game again: %s", error.c_str());
    return 1;
}

void WebCanvas::drawFrame() {
    if (!renderer_.ready()) return;
    int width = 0, height = 0;
    // The size is asked for on each frame, so a resized canvas is followed without further notice.
    emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    auto* director = vellum::Director::getInstance();
    list_.clear();
    list_.setViewport(director->getWinSize(), width, height);
    // With no running scene the list stays empty and the frame is plain black.
    if (auto* scene = director->getRunningScene()) scene->visit(list_, vellum::AffineTransform::identity());
    glViewport(0, 0, width, height);
    renderer_.clear({0, 0, 0, 255});
    renderer_.draw(list_, director->getWinSize(), width, height);
    renderer_.endFrame();
}

bool WebCanvas::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!renderer_.ready()) return false;
    emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    return renderer_.readPixels(width, height, rgba);
}

bool WebCanvas::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        vellum::log::error("screenshot %s: the page has no WebGL, nothing is drawn", path.c_str());
        return false;
    }
    return desktop::writePng(path, rgba, w, h);
}

}  // namespace web

// C linkage and the keep-alive mark let the page's script call this by name. It gives 0 until a
// canvas has opened.
extern "C" EMSCRIPTEN_KEEPALIVE int plumwick_draws() { return web::g_drawing && web::g_drawing->draws() ? 1 : 0; }
