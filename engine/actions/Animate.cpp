/*
 * Maps progress to a picture index counted over all loops and sets the sprite's frame when that
 * index changes. startWithTarget looks up the sprite, and without one update does nothing.
 */
#include "actions/Animate.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/Sprite.h"

namespace vellum {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        log::error("Animate: no animation given; it does nothing");
        // An empty animation takes its place, so update and clone need no null test.
        animation = Animation::create();
    }
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No index equals -1, so the first update of every run sets a frame.
    shown_ = -1;
    if (!sprite_ && target && log::once("Animate on " + target->typeName()))
        log::error("Animate: a %s is not a sprite; its frames are not shown", target->typeName().c_str());
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    int perLoop = static_cast<int>(frames.size());
    int total = perLoop * static_cast<int>(animation_->getLoops());
    // A frame boundary that falls on a frame of the clock belongs to the next picture.
    int index = t >= 1.0f ? total - 1 : std::min(total - 1, static_cast<int>(t * static_cast<float>(total) + 1e-4f));
    if (index == shown_) return;
    shown_ = index;
    // With 4 frames and 2 loops, t = 0.625 gives index 5, which is picture 1 of the second loop.
    sprite_->setSpriteFrame(frames[static_cast<size_t>(index % perLoop)].get());
}

}  // namespace vellum
