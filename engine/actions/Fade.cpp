/*
 * Moves a node's opacity in a straight line from its value at the start to a fixed end value.
 * startWithTarget must come before update, as it sets both the target and the starting opacity.
 */
#include "actions/Fade.h"

#include <cmath>

#include "scene/Node.h"

namespace vellum {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a fade inside a sequence picks up where earlier parts
    // left the node.
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Float arithmetic handles falling values too: 200 to 100 at t = 0.25 gives 175.
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(t >= 1.0f ? to_ : static_cast<uint8_t>(std::lround(v)));
}
FadeTo* FadeTo::clone() const { return FadeTo::create(static_cast<float>(duration_), to_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new (std::nothrow) FadeIn();
    if (!a) return nullptr;
    a->FadeTo::init(duration, 255);
    a->autorelease();
    return a;
}
FadeTo* FadeIn::reverse() const { return FadeOut::create(static_cast<float>(duration_)); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new (std::nothrow) FadeOut();
    if (!a) return nullptr;
    a->FadeTo::init(duration, 0);
    a->autorelease();
    return a;
}
FadeTo* FadeOut::reverse() const { return FadeIn::create(static_cast<float>(duration_)); }

}  // namespace vellum
