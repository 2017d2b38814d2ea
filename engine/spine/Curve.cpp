#include "spine/Curve.h"

#include <algorithm>

namespace vellum::skel {

namespace {
// One coordinate of the cubic with end points 0 and 1.
inline float cubic(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
}  // namespace

void Curves::setBezier(size_t key, float cx1, float cy1, float cx2, float cy2) {
    kind_[key] = Kind::Bezier;
    // Time control points outside 0..1 would make time run backwards.
    float* p = &points_[key * 4];
    p[0] = std::clamp(cx1, 0.0f, 1.0f);
    p[1] = cy1;
    p[2] = std::clamp(cx2, 0.0f, 1.0f);
    p[3] = cy2;
}

float Curves::percent(size_t key, float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    switch (kind_[key]) {
        case Kind::Linear:
            return fraction;
        case Kind::Stepped:
            return 0;
        case Kind::Bezier:
            break;
    }
    const float* p = &points_[key * 4];
    // x(t) rises monotonically with clamped control points, so bisection finds the t of the fraction.
    float lo = 0, hi = 1, t = fraction;
    for (int i = 0; i < 24; ++i) {
        float x = cubic(p[0], p[2], t);
        if (x < fraction)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return cubic(p[1], p[3], t);
}

}  // namespace vellum::skel
