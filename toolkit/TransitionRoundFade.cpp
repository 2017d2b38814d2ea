/*
 * Runs the scene change as one action sequence on a picture added above the base transition's
 * set-up. onEnter() hides the incoming scene and starts the sequence, whose callbacks swap the
 * scenes halfway and finish at the end.
 */
#include "toolkit/TransitionRoundFade.h"

#include "actions/Actions.h"
#include "scene/Sprite.h"
#include "toolkit/Layout.h"

using namespace vellum;

namespace {
constexpr float kOpenScale = 17.0f;
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionRoundFade>(duration, scene);
}

bool TransitionRoundFade::init(float duration, Scene* scene) { return initWithDuration(duration, scene); }

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();
    auto* window = Sprite::create("TransitionRoundFade.png");
    window->setPosition(layout::win().width / 2, layout::win().height / 2);
    window->setScale(kOpenScale);
    in_->setVisible(false);
    addChild(window, 2, kPictureTag);
    // With a duration of 1, the scale goes from 17 to 1 in 0.5 and back to 17 in the other 0.5.
    float half = duration_ / 2;
    window->runAction(Sequence::create(ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                       ScaleTo::create(half, kOpenScale), CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    // No member holds the picture, so the tag is how it is found again.
    removeChildByTag(kPictureTag, false);
}
