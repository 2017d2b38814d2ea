/*
 * Turns progress t, nominally 0 to 1, into a node's position, scale or rotation. init() stores the
 * wanted end or change, and startWithTarget() reads the node's state at that moment, so an action
 * can be made early and still begin from wherever the node then is. update() depends on those
 * captured values, so it must come after startWithTarget(). MoveBy and JumpBy instead read the
 * position afresh at each step and add only what changed since the last one.
 */
#include "actions/Motion.h"

#include <cmath>

#include "scene/Node.h"

namespace vellum {

// ---------------------------------------------------------------- moves

MoveTo* MoveTo::create(float duration, Vec2 to) { return createAutoreleased<MoveTo>(duration, to); }
bool MoveTo::init(float duration, Vec2 to) { to_ = to; return initWithDuration(duration); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = to_ - start_;
}
void MoveTo::update(float t) {
    // Back easing runs past 1 before it settles: only the end itself snaps to the target.
    target_->setPosition(t == 1.0f ? to_ : start_ + delta_ * t);
}
// Copies the destination but not start_ or delta_, which the clone works out when it is started
// itself.
MoveTo* MoveTo::clone() const { return MoveTo::create(static_cast<float>(duration_), to_); }

MoveBy* MoveBy::create(float duration, Vec2 by) { return createAutoreleased<MoveBy>(duration, by); }
bool MoveBy::init(float duration, Vec2 by) { by_ = by; return initWithDuration(duration); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must be cleared on each start: a leftover offset from an earlier run would be subtracted
    // from the first step.
    applied_ = {};
}
void MoveBy::update(float t) {
    Vec2 want = by_ * t;
    // Adds only the difference from the last step. With by_ (100, 0), t = 0.25 adds 25 and t = 0.5
    // adds another 25, and a shift made by something else in between is kept.
    target_->setPosition(target_->getPosition() + (want - applied_));
    applied_ = want;
}
MoveBy* MoveBy::clone() const { return MoveBy::create(static_cast<float>(duration_), by_); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(static_cast<float>(duration_), -by_); }

// ---------------------------------------------------------------- jumps

JumpBy* JumpBy::create(float duration, Vec2 by, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, by, height, jumps);
}
bool JumpBy::init(float duration, Vec2 by, float height, int jumps) {
    by_ = by;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied_ = {};
}
Vec2 JumpBy::offsetAt(float t) const {
    // Each jump is a parabola over its share of the time; the line moves evenly.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // At the end the hop height is exactly zero, whatever rounding fmod leaves, so the node lands
    // on the line.
    if (t >= 1.0f) frac = 0;
    // 4 * frac * (1 - frac) is 0 at both ends of a jump and 1 in the middle. With two jumps of
    // height 50, t = 0.25 gives frac 0.5 and y = 50.
    float y = height_ * 4 * frac * (1 - frac);
    return {by_.x * t, by_.y * t + y};
}
void JumpBy::update(float t) {
    Vec2 want = offsetAt(t);
    target_->setPosition(target_->getPosition() + (want - applied_));
    applied_ = want;
}
JumpBy* JumpBy::clone() const { return JumpBy::create(static_cast<float>(duration_), by_, height_, jumps_); }
// The height keeps its sign, so the way back still hops upward.
JumpBy* JumpBy::reverse() const { return JumpBy::create(static_cast<float>(duration_), -by_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, Vec2 to, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, to, height, jumps);
}
bool JumpTo::init(float duration, Vec2 to, float height, int jumps) {
    to_ = to;
    // The offset is not known until the node's position is, so it stays zero here and
    // startWithTarget() fills it in.
    return JumpBy::init(duration, {}, height, jumps);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    start_ = target->getPosition();
    // Set after the base call so that offsetAt() runs along the line from the node's position to
    // to_.
    by_ = to_ - start_;
}
void JumpTo::update(float t) {
    // Places the node absolutely from start_, unlike JumpBy, so applied_ plays no part here.
    target_->setPosition(t >= 1.0f ? to_ : start_ + offsetAt(t));
}
JumpTo* JumpTo::clone() const { return JumpTo::create(static_cast<float>(duration_), to_, height_, jumps_); }

// ---------------------------------------------------------------- scales

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createAutoreleased<ScaleTo>(duration, sx, sy); }
bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (t >= 1.0f) {
        // Writing the end values directly avoids the rounding error of start + (end - start).
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(static_cast<float>(duration_), endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new (std::nothrow) ScaleBy();
    if (!a) return nullptr;
    // The inherited init() would store the factors as final scales; initBy() keeps them apart
    // until the starting scale is known.
    a->initBy(duration, sx, sy);
    a->autorelease();
    return a;
}
bool ScaleBy::initBy(float duration, float sx, float sy) {
    byX_ = sx;
    byY_ = sy;
    return initWithDuration(duration);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the starting scale. From 1.5 with a factor of 2 the
    // end is 3, and ScaleTo::update() does the rest.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(static_cast<float>(duration_), byX_, byY_); }
ScaleBy* ScaleBy::reverse() const {
    // A factor of 4 reverses to 0.25. Zero has no reciprocal, so it stays zero rather than
    // dividing by it.
    return ScaleBy::create(static_cast<float>(duration_), byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

// ---------------------------------------------------------------- rotations

RotateTo* RotateTo::create(float duration, float angle) { return createAutoreleased<RotateTo>(duration, angle); }
bool RotateTo::init(float duration, float angle) {
    to_ = angle;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // The difference lies between -360 and 360 here; one correction brings it within half a turn.
    // From 350 to 10 it is -340, which becomes 20, so the node turns on through 360 and ends at
    // 370, the same direction as 10.
    diff_ = std::fmod(to_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) { target_->setRotation(start_ + diff_ * t); }
RotateTo* RotateTo::clone() const { return RotateTo::create(static_cast<float>(duration_), to_); }

RotateBy* RotateBy::create(float duration, float angle) { return createAutoreleased<RotateBy>(duration, angle); }
bool RotateBy::init(float duration, float angle) {
    by_ = angle;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
// The angle is not wrapped, so a change of 720 makes two full turns.
void RotateBy::update(float t) { target_->setRotation(start_ + by_ * t); }
RotateBy* RotateBy::clone() const { return RotateBy::create(static_cast<float>(duration_), by_); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(static_cast<float>(duration_), -by_); }

}  // namespace vellum
