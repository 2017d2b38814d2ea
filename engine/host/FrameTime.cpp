#include "host/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace vellum {

double FrameTime::stepFor(int64_t now, double interval) {
    const bool first = !haveLast_;
    const int64_t last = last_;
    haveLast_ = true;
    last_ = now;
    if (first) return interval;
    const double real = static_cast<double>(now - last) * 1e-9;
    if (!(real > 0)) return 0;  // the same frame time again, or a clock that went back
    if (std::fabs(real - interval) <= interval / 4) return interval;
    return std::min(real, kMaxIntervals * interval);
}

}  // namespace vellum
