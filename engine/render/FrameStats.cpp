/*
 * Adds each drawn frame's draw list figures to one process-wide set of sums, which line() prints
 * as averages. programStarted() has to come before the first frameDrawn(), or the first-frame time
 * stays at -1. Nothing here takes a lock, so calls must not overlap.
 */
#include "render/FrameStats.h"

#include <chrono>
#include <cstdio>

#include "render/DrawList.h"

namespace vellum {

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameStats& FrameStats::instance() {
    static FrameStats stats;
    return stats;
}

void FrameStats::programStarted() { startSeconds_ = nowSeconds(); }

void FrameStats::frameDrawn(const DrawList& list) {
    if (frames_ == 0 && startSeconds_ >= 0) firstFrameMs_ = (nowSeconds() - startSeconds_) * 1000.0;
    ++frames_;
    const DrawList::Stats& s = list.stats();
    quads_ += static_cast<double>(s.quads);
    drawCalls_ += static_cast<double>(list.drawCalls());
    unblended_ += static_cast<double>(s.unblendedQuads);
    culled_ += static_cast<double>(s.culledQuads);
    overdraw_ += list.overdraw();
    blended_ += list.blended();
}

std::string FrameStats::line() const {
    // Before any frame the divisor is 1, so the averages print as zero instead of dividing by
    // zero.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    char text[256];
    std::snprintf(text, sizeof text,
                  "stats: frames_drawn=%ld quads=%.1f draw_calls=%.1f unblended_quads=%.1f culled_quads=%.1f "
                  "overdraw=%.2f blended=%.2f first_frame_ms=%.1f",
                  frames_, quads_ / n, drawCalls_ / n, unblended_ / n, culled_ / n, overdraw_ / n, blended_ / n,
                  firstFrameMs_);
    return text;
}

void FrameStats::reset() {
    // Kept over the reset, so the next first frame is again timed from the program's start.
    double start = startSeconds_;
    *this = FrameStats();
    startSeconds_ = start;
}

}  // namespace vellum
