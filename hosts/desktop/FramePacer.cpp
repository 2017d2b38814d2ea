#include "desktop/FramePacer.h"

#include <SDL.h>

namespace desktop {

namespace {
double realSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
void realSleep(double seconds) {
    // SDL_Delay is coarse (whole milliseconds); the last bit is spent yielding.
    double until = realSeconds() + seconds;
    if (seconds > 0.002) SDL_Delay(static_cast<Uint32>((seconds - 0.001) * 1000));
    while (realSeconds() < until) SDL_Delay(0);
}
}  // namespace

FramePacer::FramePacer(double interval) : FramePacer(interval, realSeconds, realSleep) {}

FramePacer::FramePacer(double interval, Clock clock, Sleep sleep)
    : interval_(interval), clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::wait() {
    double now = clock_();
    if (next_ < 0) next_ = now;
    next_ += interval_;
    if (next_ > now) {
        sleep_(next_ - now);
        return;
    }
    // Behind: this frame goes now and the next one a full interval later.
    ++late_;
    next_ = now;
}

}  // namespace desktop
