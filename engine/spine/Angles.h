#pragma once
#include <cmath>

namespace vellum::skel {

// An angle in degrees brought into -180..180. Truncating a shifted value rounds without a
// library call (this runs for every keyed rotation every frame); far-off angles take the slow way.
inline float wrapDegrees(float deg) {
    if (!(std::fabs(deg) < 1e6f)) return std::remainder(deg, 360.0f);
    return deg - 360.0f * static_cast<float>(static_cast<int>(deg / 360.0f + 16384.5f) - 16384);
}

}  // namespace vellum::skel
