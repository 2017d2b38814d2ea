/*
 * Shows each hint by running action sequences side by side on one sprite, and hides it by stopping
 * them all, moving the sprite far away and making it transparent. Starting a hint again first
 * drops its earlier actions.
 */
#include "toolkit/HintAnimation.h"

#include "actions/Actions.h"
#include "scene/Sprite.h"

using namespace vellum;

namespace {
constexpr Vec2 kParked{1000000, 1000000};
constexpr Vec2 kHidden{10000, 100000};
// The hand's fingertip is drawn left of the picture's centre.
constexpr float kHandOffsetX = 50;
}  // namespace

HintAnimation* HintAnimation::create() { return createAutoreleased<HintAnimation>(); }

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    hand = Sprite::create("Indication_Hand.png");
    ring = Sprite::create("Indication2.png");
    for (Sprite* s : {hand, ring}) {
        s->setScale(1.0f);
        s->setPosition(kParked);
        s->setOpacity(0);
        addChild(s, 0);
    }
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times,
                                        int moveSeconds) {
    hand->stopAllActions();
    hand->setRotation(0);
    Vec2 start{x1 + kHandOffsetX, y1};
    hand->setPosition(start);
    // A glide stopped during its 0.2 s pause leaves the hand hidden, and opacity alone would not
    // bring it back, so Show is run as well as the FadeIn below.
    hand->runAction(Sequence::create(DelayTime::create(delay), Show::create()));
    // The count is unsigned: -1 glides for as long as the phase runs.
    auto* glide = Sequence::create(MoveTo::create(static_cast<float>(moveSeconds), {x2 + kHandOffsetX, y2}),
                                   Hide::create(), MoveTo::create(0, start), DelayTime::create(0.2f), Show::create());
    // With moveSeconds 2 a round takes 2.2 s: glide, hide, jump back, pause, show. After the last
    // round the hand stays visible at the start point until HideHint.
    hand->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                     Repeat::create(glide, static_cast<uint32_t>(times))));
}

void HintAnimation::HideHint() {
    // Stop first, or a waiting fade-in or a running glide would bring the hand back.
    hand->stopAllActions();
    hand->setPosition(kHidden);
    hand->setOpacity(0);
}

void HintAnimation::RoundHint(Vec2 position, float delay) {
    ring->setScale(0);
    ring->stopAllActions();
    ring->setLocalZOrder(100000);
    ring->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, 0.8f)));
    ring->setRotation(0);
    ring->runAction(Show::create());
    ring->setPosition(position);
    // The pulse starts at once, beside the delayed fade-in; after HideRoundHint the opacity of 0
    // keeps it unseen until the delay ends. One pulse takes 1.02 s.
    ring->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.3f), DelayTime::create(0.01f),
                                                           ScaleTo::create(0.5f, 0.8f), DelayTime::create(0.01f))));
}

void HintAnimation::HideRoundHint() {
    ring->stopAllActions();
    ring->setPosition(kHidden);
    ring->setOpacity(0);
}
