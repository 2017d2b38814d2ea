#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vellum {
class HostContract;
}

namespace web {

// The page's canvas as the host contract's drawing surface: a WebGL (OpenGL ES 2.0) context with
// the attributes the game asks for; the contract draws each frame into it. The browser may lose
// the context (a phone under memory pressure): the contract then forgets its GL objects and makes
// them again, textures from kept pixels, when the context comes back.
class WebCanvas {
public:
    ~WebCanvas();
    // False when the browser gives no WebGL context or it cannot draw (said on the console). The
    // canvas's drawing buffer is the contract's surface size.
    bool open(const char* selector, vellum::HostContract& host);
    bool draws() const;
    // The running scene drawn now and written as a PNG file (in the page's file system).
    bool screenshot(const std::string& path);

private:
    static int lost(int, const void*, void* self);
    static int restored(int, const void*, void* self);

    int context_ = 0;
    vellum::HostContract* host_ = nullptr;
};

}  // namespace web
