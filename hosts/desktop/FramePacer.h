#pragma once
#include <functional>

namespace desktop {

// Holds a windowed run to one frame per interval of real time. After a stall (a dragged window, a
// debugger) it starts counting afresh instead of rushing extra frames to catch up. How far a frame
// moves the game is the host contract's frame-time rule (a scripted run's clock is virtual).
class FramePacer {
public:
    using Clock = std::function<double()>;       // seconds, monotonic
    using Sleep = std::function<void(double)>;   // seconds

    explicit FramePacer(double interval);        // the real clock
    FramePacer(double interval, Clock clock, Sleep sleep);

    // Returns when the next frame is due.
    void wait();
    // Frames whose deadline had already passed (stalls and slow frames).
    long late() const { return late_; }

private:
    double interval_;
    Clock clock_;
    Sleep sleep_;
    double next_ = -1;
    long late_ = 0;
};

}  // namespace desktop
