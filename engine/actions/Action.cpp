/*
 * Turns elapsed time into progress from 0 to 1; instant actions fire when it reaches 1.
 */
#include "actions/Action.h"

#include <algorithm>

namespace vellum {

bool ActionInterval::initWithDuration(double d) {
    duration_ = std::max(0.0, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    bool finished = elapsed_ >= duration_ - kEpsilon;
    double t = finished || duration_ <= 0 ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
    update(static_cast<float>(t));
    if (!finished) return 0;
    done_ = true;
    // Finishing within kEpsilon early would give a negative remainder, hence the max; 1.15 s
    // elapsed of 1 s returns 0.15.
    return std::max(0.0, elapsed_ - duration_);
}

void ActionInstant::update(float t) {
    // Later steps do nothing until startWithTarget() clears executed_.
    if (t >= 1.0f && !executed_) {
        executed_ = true;
        execute();
    }
}

}  // namespace vellum
