/*
 * Builds the actions that do their work in a single execute() call on target_, plus DelayTime,
 * which takes its length through initWithDuration instead.
 */
#include "actions/Instant.h"

#include "scene/Node.h"

namespace vellum {

namespace {
// Returns an autoreleased action, or null when allocation fails; a caller that keeps the action
// must retain it.
template <class T>
T* makeInstant() {
    auto* a = new (std::nothrow) T();
    if (!a) return nullptr;
    a->ActionInstant::init();
    a->autorelease();
    return a;
}
}  // namespace

Show* Show::create() { return makeInstant<Show>(); }
void Show::execute() { target_->setVisible(true); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return makeInstant<Hide>(); }
void Hide::execute() { target_->setVisible(false); }

Place* Place::create(Vec2 where) {
    auto* a = makeInstant<Place>();
    if (a) a->where_ = where;
    return a;
}
void Place::execute() { target_->setPosition(where_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = makeInstant<CallFunc>();
    if (a) a->fn_ = std::move(fn);
    return a;
}
void CallFunc::execute() {
    // Calling an empty std::function throws, so an action made without a callback does nothing.
    if (fn_) fn_();
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new (std::nothrow) DelayTime();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

}  // namespace vellum
