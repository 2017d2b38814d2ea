/*
 * Moves a ProgressTimer's percentage in a straight line from its value at start to the target.
 */
#include "actions/ProgressTo.h"

#include "base/Log.h"
#include "scene/ProgressTimer.h"

namespace vellum {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for any other kind of node; update() then does nothing, and the error is logged once
    // per node type.
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (timer_) {
        from_ = timer_->getPercentage();
    } else if (target && log::once("ProgressTo on " + target->typeName())) {
        log::error("ProgressTo: a %s is not a progress timer; nothing moves", target->typeName().c_str());
    }
}

void ProgressTo::update(float t) {
    // The end is written directly so that rounding cannot leave it just short.
    if (timer_) timer_->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace vellum
