/*
 * Turns the positions of two fingers into an item's scale and angle, without keeping any state
 * between calls.
 */
#include "phases/phase2/TwoFingerTurn.h"

#include <algorithm>
#include <cmath>

namespace phase2 {

float pinchScale(float scale, vellum::Vec2 p1, vellum::Vec2 p2, vellum::Vec2 q1, vellum::Vec2 q2) {
    constexpr float kMeasurable = 0.2f;
    float now = p1.distance(p2), before = q1.distance(q2);
    // Fingers going from 100 to 150 points apart give 1.5: a scale of 0.5 becomes 0.75, while 0.8
    // would reach 1.2 and is held at 1.0.
    float factor = now > kMeasurable && before > kMeasurable ? now / before : 0.0f;
    return std::clamp(factor * scale, kSmallestScale, kLargestScale);
}

float fingerLineRotation(vellum::Vec2 p1, vellum::Vec2 p2) {
    // atan2 counts anticlockwise, hence the minus: a second finger straight above the first gives
    // about -90.
    return -(std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0f / 3.14f);
}

}  // namespace phase2
