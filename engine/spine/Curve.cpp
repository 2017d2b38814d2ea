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
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    if (samples_.empty()) samples_.reserve(kind_.size() * kSamples * 2);
    firstSample_[key] = static_cast<uint32_t>(samples_.size());
    for (size_t i = 1; i <= kSamples; ++i) {
        float t = static_cast<float>(i) / (kSamples + 1);
        samples_.push_back(cubic(cx1, cx2, t));
        samples_.push_back(cubic(cy1, cy2, t));
    }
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
    const float* s = &samples_[firstSample_[key]];
    // The first sample at or past the fraction; straight from the one before it.
    float prevX = 0, prevY = 0;
    for (size_t i = 0; i < kSamples; ++i, s += 2) {
        float x = s[0];
        if (x >= fraction) {
            if (x <= prevX) return s[1];
            return prevY + (s[1] - prevY) * (fraction - prevX) / (x - prevX);
        }
        prevX = x;
        prevY = s[1];
    }
    return prevY + (1 - prevY) * (fraction - prevX) / (1 - prevX);
}

}  // namespace vellum::skel
