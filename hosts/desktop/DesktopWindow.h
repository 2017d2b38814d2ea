#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopInput.h"
#include "desktop/FrameFence.h"
#include "desktop/Video.h"
#include "host/HostContract.h"

namespace desktop {

// A window (or an off-screen surface) as a host contract's surface: its GL context is the
// contract's, which draws each frame into it; the window shows it (present) and reads it back.
// Opened with input, the window's events go to the contract. Without a contract of the caller's
// (benchmarks, tests that only draw) it keeps one of its own. Without a GL context (see Video)
// nothing is drawn and frames cannot be read back; the game runs on.
class DesktopWindow {
public:
    // A window with its input. Null with `error` set when no window can be made. The contract is
    // given the surface and its size.
    static std::unique_ptr<DesktopWindow> open(vellum::HostContract* host, const VideoOptions& options,
                                               std::string& error);
    // Around a video opened elsewhere (its GL context current on this thread), without input.
    static std::unique_ptr<DesktopWindow> around(vellum::HostContract* host, std::unique_ptr<Video> video);
    ~DesktopWindow();

    // Handles the events waiting (input reaches the contract).
    void pumpEvents();
    bool quitRequested() const { return input_ && input_->quitRequested(); }
    bool inBackground() const { return host_->inBackground(); }

    // Draws the running scene now (the contract draws every frame it steps by itself).
    void drawFrame() { host_->drawNow(); }
    // Shows the frame drawn. Off-screen, it also waits for the frame before (see FrameFence), so
    // the driver's queue stays one frame deep.
    void present();
    // Draws the running scene afresh and writes it as PNG at the drawable's size.
    bool screenshot(const std::string& path);
    bool readFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // Whether frames are drawn: a GL context that took the renderer's shaders.
    bool draws() const { return host_->draws(); }
    Video& video() { return *video_; }
    vellum::HostContract& host() { return *host_; }
    vellum::gles2::Gles2Renderer& renderer() { return host_->renderer(); }
    const vellum::DrawList& drawList() const { return host_->drawList(); }
    const FrameFence& fence() const { return fence_; }
    DesktopInput* input() { return input_.get(); }

private:
    DesktopWindow(vellum::HostContract* host, std::unique_ptr<Video> video, bool withInput);
    std::unique_ptr<Video> video_;
    FrameFence fence_;
    std::unique_ptr<vellum::HostContract> own_;  // when the caller gave none
    vellum::HostContract* host_;
    std::unique_ptr<DesktopInput> input_;
    std::string notDrawn_;  // why nothing is drawn, when nothing is
};

}  // namespace desktop
