#pragma once
#include "actions/Action.h"
#include "media/SpriteFrame.h"

namespace vellum {

class Sprite;

// Shows the frames of an animation on a sprite, each for the animation's delay. At its end the
// sprite keeps the last frame; stopping it early leaves whatever frame is showing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animate* clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;  // index among all loops of the frame last set
};

}  // namespace vellum
