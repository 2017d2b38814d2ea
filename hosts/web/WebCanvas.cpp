#include "WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "base/Log.h"
#include "desktop/PngWriter.h"
#include "director/Director.h"

namespace web {

bool WebCanvas::open(const char* selector) {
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
    if (ctx <= 0) return false;
    emscripten_webgl_make_context_current(ctx);
    context_ = static_cast<int>(ctx);
    return true;
}

bool WebCanvas::drawsScenes() { return false; }

void WebCanvas::drawFrame() {
    if (!context_) return;
    emscripten_webgl_get_drawing_buffer_size(context_, &width_, &height_);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool WebCanvas::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!context_) return false;
    emscripten_webgl_get_drawing_buffer_size(context_, &width, &height);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &rgba[y * row]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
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

extern "C" EMSCRIPTEN_KEEPALIVE int plumwick_draws() { return web::WebCanvas::drawsScenes() ? 1 : 0; }
