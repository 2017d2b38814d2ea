/*
 * Bends the progress of a wrapped interval action: update() sends t through the subclass's curve
 * and gives the result to the inner update(). The wrapper takes its duration from the inner action
 * and passes start, stop and abandon on to it. Reversing pairs the opposite curve with the
 * reversed inner action.
 */
#include "actions/Ease.h"

#include <cmath>

namespace vellum {

namespace easing {
// Four pieces of one parabola, where 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 /
// 2.75. The others are shifted to their low points at 0.75, 0.9375 and 0.984375. At t = 0.5 the
// second gives 0.015625 + 0.75 = 0.765625.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// Flipped in both time and value: 0.5 gives 1 - 0.765625 = 0.234375.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
// Overshoot constant of the classic back curve (about 10 % past the end).
constexpr float kBack = 1.70158f;
// Dips below 0 first, about -0.088 at t = 0.5, so the inner action receives progress outside 0 to
// 1.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
}  // namespace easing

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}
void ActionEase::update(float t) {
    // The end skips the curve, so the inner action gets exactly 1 whatever the curve's rounding.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}
void ActionEase::stop() { inner_->stop(); }
void ActionEase::abandon() {
    ActionInterval::abandon();
    inner_->abandon();
}

namespace {
template <class T>
T* makeEase(ActionInterval* inner) {
    auto* a = new (std::nothrow) T();
    if (!a) return nullptr;
    // A null inner action fails here, so create() returns null.
    if (!a->ActionEase::init(inner)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}
// Falls back to a copy, not the inner action itself, so two wrappers never drive the same object.
ActionInterval* reversedInner(ActionInterval* inner) {
    ActionInterval* r = inner->reverse();
    return r ? r : inner->clone();
}
}  // namespace

// Rev names the class with the opposite curve.
#define VELLUM_EASE_IMPL(Name, fn, Rev)                                                 \
    Name* Name::create(ActionInterval* inner) { return makeEase<Name>(inner); }        \
    float Name::ease(float t) const { return fn(t); }                                  \
    Name* Name::clone() const { return Name::create(inner_->clone()); }                \
    ActionEase* Name::reverse() const { return Rev::create(reversedInner(inner_.get())); }
VELLUM_EASE_IMPL(EaseBounceIn, easing::bounceIn, EaseBounceOut)
VELLUM_EASE_IMPL(EaseBounceOut, easing::bounceOut, EaseBounceIn)
VELLUM_EASE_IMPL(EaseBackIn, easing::backIn, EaseBackOut)
VELLUM_EASE_IMPL(EaseBackOut, easing::backOut, EaseBackIn)
#undef VELLUM_EASE_IMPL

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* a = makeEase<EaseOut>(inner);
    if (a) a->rate_ = rate;
    return a;
}
// With rate 2, t = 0.25 gives 0.5. A rate of 0 or less leaves progress linear and avoids dividing
// by zero.
float EaseOut::ease(float t) const { return rate_ > 0 ? std::pow(t, 1.0f / rate_) : t; }
EaseOut* EaseOut::clone() const { return EaseOut::create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const { return EaseIn::create(reversedInner(inner_.get()), rate_); }

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* a = makeEase<EaseIn>(inner);
    if (a) a->rate_ = rate;
    return a;
}
// With rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return EaseIn::create(inner_->clone(), rate_); }
ActionEase* EaseIn::reverse() const { return EaseOut::create(reversedInner(inner_.get()), rate_); }

}  // namespace vellum
