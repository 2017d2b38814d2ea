#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/gles2/Gles2Renderer.h"

namespace web {

// The page's canvas as the game's drawing surface: a WebGL (OpenGL ES 2.0) context with the
// attributes the game asks for, each frame's scene drawn by the engine's ES 2 renderer over the
// whole canvas (exact fit). The browser may lose the context (a phone under memory pressure):
// the renderer then forgets its GL objects and makes them again, textures from kept pixels, when
// the context comes back.
class WebCanvas {
public:
    WebCanvas();
    ~WebCanvas();
    // False when the browser gives no WebGL context or it cannot draw (said on the console).
    bool open(const char* selector);
    bool draws() const { return renderer_.ready(); }
    // Draws the running scene into the canvas's back buffer.
    void drawFrame();
    // The frame last drawn, as RGBA rows from the top; false without a context.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // readPixels written as a PNG file (in the page's file system).
    bool screenshot(const std::string& path);

private:
    static int lost(int, const void*, void* self);
    static int restored(int, const void*, void* self);

    int context_ = 0;
    vellum::DrawList list_;
    vellum::gles2::Gles2Renderer renderer_;
};

}  // namespace web
