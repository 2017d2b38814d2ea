#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopInput.h"
#include "desktop/FrameFence.h"
#include "desktop/Video.h"
#include "render/DrawList.h"
#include "render/gles2/Gles2Renderer.h"

namespace vellum {
class Application;
}

namespace desktop {

// A drawing surface with the engine's ES 2 renderer on its GL context and, given an application,
// its input: what one frame of a desktop run needs. Without an application (off-screen drawing)
// events are drained unread. Without a GL context (see Video) nothing is drawn and frames cannot
// be read back; the game runs on.
class DesktopWindow {
public:
    // Null with `error` set when no window can be made. Sets the director's frame size.
    static std::unique_ptr<DesktopWindow> open(vellum::Application* app, const VideoOptions& options,
                                               std::string& error);
    // Around a video opened elsewhere (its GL context current on this thread); the director's
    // frame size is the caller's to set.
    static std::unique_ptr<DesktopWindow> around(vellum::Application* app, std::unique_ptr<Video> video);
    ~DesktopWindow();

    // Handles the events waiting (input reaches the director's queue).
    void pumpEvents();
    bool quitRequested() const { return input_ && input_->quitRequested(); }
    bool inBackground() const { return input_ && input_->inBackground(); }

    // Draws the running scene into the back buffer, then shows it. Off-screen, present also
    // waits for the frame before (see FrameFence), so the driver's queue stays one frame deep.
    void drawFrame();
    void present();
    // Draws the running scene afresh and writes it as PNG at the drawable's size.
    bool screenshot(const std::string& path);
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // Whether frames are drawn: a GL context that took the renderer's shaders.
    bool draws() const { return renderer_.ready(); }
    Video& video() { return *video_; }
    vellum::gles2::Gles2Renderer& renderer() { return renderer_; }
    const vellum::DrawList& drawList() const { return list_; }
    const FrameFence& fence() const { return fence_; }
    DesktopInput* input() { return input_.get(); }

private:
    DesktopWindow(vellum::Application* app, std::unique_ptr<Video> video);
    std::unique_ptr<Video> video_;
    FrameFence fence_;
    // The desktop's context is never lost, so a cached picture's upload is its only copy.
    vellum::gles2::Gles2Renderer renderer_{vellum::gles2::PixelPolicy::ReleaseWhenCached};
    vellum::DrawList list_;
    std::unique_ptr<DesktopInput> input_;
    std::string notDrawn_;  // why nothing is drawn, when nothing is
};

}  // namespace desktop
