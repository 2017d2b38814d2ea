#pragma once
#include <cmath>

#include "base/Geometry.h"

namespace vellum::skel {

constexpr float kDegRad = kPi / 180.0f;
constexpr float kRadDeg = 180.0f / kPi;

// One step back into -180..180 (or -pi..pi) for an angle at most a turn outside it: a difference
// of two wrapped angles. Unlike wrapDegrees, 180 itself stays 180.
inline float wrapHalfTurn(float deg) {
    if (deg > 180) return deg - 360;
    if (deg < -180) return deg + 360;
    return deg;
}
inline float wrapHalfTurnRadians(float r) {
    if (r > kPi) return r - kPi * 2;
    if (r < -kPi) return r + kPi * 2;
    return r;
}

// An angle in degrees brought into -180..180. Truncating a shifted value rounds without a
// library call (this runs for every keyed rotation every frame); far-off angles take the slow way.
inline float wrapDegrees(float deg) {
    if (!(std::fabs(deg) < 1e6f)) return std::remainder(deg, 360.0f);
    return deg - 360.0f * static_cast<float>(static_cast<int>(deg / 360.0f + 16384.5f) - 16384);
}

}  // namespace vellum::skel
