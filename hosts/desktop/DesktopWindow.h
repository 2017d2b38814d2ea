#pragma once
#include <memory>
#include <string>

#include "desktop/DesktopInput.h"
#include "desktop/FrameFence.h"
#include "desktop/SdlRenderer.h"
#include "desktop/Video.h"

namespace vellum {
class HostContract;
class Node;
}

namespace desktop {

// A drawing surface with its renderer and, given a host contract, its input: what one frame of a
// desktop run needs. Without one (off-screen drawing) events are drained unread.
class DesktopWindow {
public:
    // Null with `error` set when no surface can be made. Sets the director's frame size.
    static std::unique_ptr<DesktopWindow> open(vellum::HostContract* host, const VideoOptions& options,
                                               std::string& error);
    // Around a video opened elsewhere (its GL context current on this thread); the director's
    // frame size is the caller's to set.
    static std::unique_ptr<DesktopWindow> around(vellum::HostContract* host, std::unique_ptr<Video> video,
                                                 DrawPath path);

    // Handles the events waiting (input reaches the director's queue).
    void pumpEvents();
    bool quitRequested() const { return input_ && input_->quitRequested(); }
    bool inBackground() const { return input_ && input_->inBackground(); }

    // Draws the running scene into the back buffer, then shows it. Off-screen, present also
    // waits for the frame before (see FrameFence), so the driver's queue stays one frame deep.
    void drawFrame();
    void present();
    // Draws the running scene afresh and writes it as PNG at the surface's size.
    bool screenshot(const std::string& path);
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    Video& video() { return *video_; }
    SdlRenderer& renderer() { return renderer_; }
    DesktopInput* input() { return input_.get(); }

private:
    DesktopWindow(vellum::HostContract* host, std::unique_ptr<Video> video, DrawPath path);
    std::unique_ptr<Video> video_;
    FrameFence fence_;  // goes before the video's GL context
    SdlRenderer renderer_;
    std::unique_ptr<DesktopInput> input_;
};

}  // namespace desktop
