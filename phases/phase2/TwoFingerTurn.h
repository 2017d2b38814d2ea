#pragma once
// How two fingers turn and resize a decoration.
#include "base/Geometry.h"

namespace phase2 {

constexpr float kSmallestScale = 0.2f;
constexpr float kLargestScale = 1.0f;

// The new scale when the fingers went from q1, q2 to p1, p2: the old one times the change of their
// distance, kept within 0.2 to 1.0. Fingers too close to measure (0.2 points or less, before or
// after) give a factor of 0, so the smallest scale.
float pinchScale(float scale, vellum::Vec2 p1, vellum::Vec2 p2, vellum::Vec2 q1, vellum::Vec2 q2);

// The turn, in degrees clockwise, of the line from the first finger to the second. Pi is taken as
// 3.14, as it always was: rooms remembered with it keep their look.
float fingerLineRotation(vellum::Vec2 p1, vellum::Vec2 p2);

}  // namespace phase2
