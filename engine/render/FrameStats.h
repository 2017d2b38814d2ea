#pragma once
#include <string>

namespace vellum {

class DrawList;

// What the frames drawn in a run cost the rasteriser, for `--stats`: the draw lists' figures
// summed over the frames, and how long the first frame took to reach the screen.
class FrameStats {
public:
    static FrameStats& instance();

    // The program's start, as early in main() as it can be taken.
    void programStarted();
    // A frame drawn from `list`; the first also stops the start-up clock.
    void frameDrawn(const DrawList& list);
    long framesDrawn() const { return frames_; }
    double firstFrameMs() const { return firstFrameMs_; }
    // "stats: frames_drawn=N quads=... draw_calls=... unblended_quads=... culled_quads=...
    // overdraw=... blended=... first_frame_ms=...", the list figures as averages a frame.
    std::string line() const;
    void reset();

private:
    long frames_ = 0;
    double quads_ = 0, drawCalls_ = 0, unblended_ = 0, culled_ = 0, overdraw_ = 0, blended_ = 0;
    double startSeconds_ = -1, firstFrameMs_ = -1;
};

}  // namespace vellum
