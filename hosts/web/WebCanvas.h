#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// The page's canvas as the game's drawing surface: a WebGL (OpenGL ES 2.0) context with the
// attributes the game asks for, each frame's scene drawn over the whole canvas (exact fit).
class WebCanvas {
public:
    // False when the browser gives no WebGL context (the page then says so).
    bool open(const char* selector);
    bool ready() const { return context_ != 0; }
    // Whether frames show the scene (false: only the clear colour, no renderer yet).
    static bool drawsScenes();
    // Draws the running scene into the canvas's back buffer.
    void drawFrame();
    // The frame last drawn, as RGBA rows from the top; false without a context.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // readPixels written as a PNG file (in the page's file system).
    bool screenshot(const std::string& path);

private:
    int context_ = 0;
    int width_ = 0, height_ = 0;  // drawing-buffer pixels
};

}  // namespace web
