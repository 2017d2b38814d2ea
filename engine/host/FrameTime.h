#pragma once
#include <cstdint>

namespace vellum {

// How far one frame moves the game, from the frame's time on a monotonic clock: a frame on time
// (within a quarter interval of it) steps exactly one interval, so a steady display gives the
// same steps as the virtual clock; a late one steps the real time since the last (at most four
// intervals, so a stall slows the game instead of making it jump); the first frame, and the first
// after forget(), one interval. A time that does not move forward steps nothing.
class FrameTime {
public:
    static constexpr int kMaxIntervals = 4;

    double stepFor(int64_t nowNanos, double interval);
    // The time until the next frame is not game time (the app was away).
    void forget() { haveLast_ = false; }

private:
    bool haveLast_ = false;
    int64_t last_ = 0;
};

}  // namespace vellum
