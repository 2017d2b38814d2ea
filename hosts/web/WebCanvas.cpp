/*
 * Puts a host contract's drawing onto a page canvas through a WebGL 1 context. open() makes the
 * context current, lets the contract load its GL functions by name, tells it the drawing buffer's
 * size and then listens for the browser taking the context away or giving it back. Those two
 * events are passed on to the same contract, so the canvas keeps only the context handle and a
 * pointer to a contract it does not own. The last canvas opened with success is the one
 * plumwick_draws() reports on.
 */
#include "WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "base/Log.h"
#include "desktop/PngWriter.h"
#include "host/HostContract.h"
#include "render/gles2/GlesFunctions.h"

namespace web {

namespace {

const WebCanvas* g_drawing = nullptr;  // the canvas the page's test asks about

// WebGL's functions are linked in: the renderer's loader finds them by name.
void* linkedFunction(const char* name) {
// Expanded once for each function in the list: a matching name gives the address of the global
// function, and a name outside the list falls through to null.
#define WEB_GL_FUNCTION(f) \
    if (std::strcmp(name, #f) == 0) return reinterpret_cast<void*>(&::f);
    VELLUM_GLES2_FUNCTIONS(WEB_GL_FUNCTION)
#undef WEB_GL_FUNCTION
    return nullptr;
}

}  // namespace

WebCanvas::~WebCanvas() {
    // Only the canvas being asked about clears the pointer, so destroying another one leaves the
    // page's answer alone.
    if (g_drawing == this) g_drawing = nullptr;
}

bool WebCanvas::open(const char* selector, vellum::HostContract& host) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = false;  // the page behind never shows through
    a.depth = true;
    a.stencil = true;
    a.antialias = false;
    a.premultipliedAlpha = false;
    a.preserveDrawingBuffer = true;  // screenshots read the frame after it was shown
    a.majorVersion = 1;
    a.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &a);
    // Emscripten reports failure as zero or a negative code, so only a positive value is a handle.
    if (ctx <= 0) return false;
    emscripten_webgl_make_context_current(ctx);
    context_ = static_cast<int>(ctx);
    host_ = &host;
    host.surfaceCreated(linkedFunction);
    // Leaving here skips the callbacks and g_drawing, so a canvas that cannot draw is never the
    // one the page asks about.
    if (!host.draws()) return false;
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    host.surfaceChanged(width, height);
    emscripten_set_webglcontextlost_callback(selector, this, false, lost);
    emscripten_set_webglcontextrestored_callback(selector, this, false, restored);
    g_drawing = this;
    return true;
}

bool WebCanvas::draws() const { return host_ && host_->draws(); }

int WebCanvas::lost(int, const void*, void* self) {
    vellum::log::warn("the browser took the WebGL context away; the game draws again when it is back");
    static_cast<WebCanvas*>(self)->host_->surfaceLost();
    // A nonzero result makes Emscripten call preventDefault on the event; without that the browser
    // would not restore the context.
    return 1;
}

int WebCanvas::restored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    // The handle survives the loss, but the context must be current before the contract makes its
    // GL objects again.
    emscripten_webgl_make_context_current(canvas->context_);
    canvas->host_->surfaceCreated(linkedFunction);
    return 1;
}

bool WebCanvas::screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Draws first, so the pixels read below show the scene as it is now.
    if (host_) host_->drawNow();
    if (!host_ || !host_->readPixels(rgba, w, h)) {
        vellum::log::error("screenshot %s: the page has no WebGL, nothing is drawn", path.c_str());
        return false;
    }
    return desktop::writePng(path, rgba, w, h);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE int plumwick_draws() { return web::g_drawing && web::g_drawing->draws() ? 1 : 0; }
