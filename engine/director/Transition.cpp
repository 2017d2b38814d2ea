/*
 * Runs two scenes side by side under a third, the transition, which is the director's running
 * scene meanwhile. onEnter turns dispatching off and enters the incoming scene; finish() restores
 * that scene's placement and queues it with the director. The director's change then calls onExit,
 * which turns dispatching on again and retires the outgoing scene. TransitionFade drives this with
 * a coloured layer whose action sequence ends in finish().
 */
#include "director/Transition.h"

#include "actions/Actions.h"
#include "director/Director.h"
#include "render/Renderer.h"

namespace vellum {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    duration_ = duration;
    in_ = incoming;
    // A first guess: the director sets the outgoing scene again when the transition really starts,
    // as another scene may be running by then.
    out_ = Director::getInstance()->getRunningScene();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (out_ && out_ != in_) {
        // The outgoing scene may have stopped already; it must not exit twice, but its cleanup
        // still runs.
        if (out_->isRunning()) out_->onExit();
        out_->cleanup();
    }
    // Held back until now, so the incoming scene hears it once the outgoing one has left.
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    // The incoming scene lives on; only the transition's own nodes stop.
    Node::cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    Scene* first = inSceneOnTop_ ? out_.get() : in_.get();
    Scene* second = inSceneOnTop_ ? in_.get() : out_.get();
    if (first) first->visit(renderer, parentToWorld);
    if (second) second->visit(renderer, parentToWorld);
    // The transition's own children come last, so the fade's veil covers both scenes.
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::finish() {
    // Undoes whatever a subclass did to the incoming scene while animating it.
    in_->setVisible(true);
    in_->setPosition(0, 0);
    in_->setScale(1.0f);
    in_->setRotation(0);
    if (out_) out_->setVisible(false);
    // Takes effect at the start of the next frame, so the transition is not torn down inside its
    // own action.
    Director::getInstance()->replaceScene(in_.get());
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

// ---------------------------------------------------------------- LayerColor

LayerColor* LayerColor::create(Color4B color) { return createAutoreleased<LayerColor>(color); }

bool LayerColor::init(Color4B color) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Size s = getContentSize();
    Color3B c = getColor();
    renderer.drawSolidRect(toWorld, Rect(0, 0, s.width, s.height), {c.r, c.g, c.b, getOpacity()});
}

// ---------------------------------------------------------------- TransitionFade

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Color3B color) {
    return createAutoreleased<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(float duration, Scene* incoming, Color3B color) {
    color_ = color;
    return initWithDuration(duration, incoming);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    auto* veil = LayerColor::create({color_.r, color_.g, color_.b, 0});
    // The incoming scene is already entered, but stays hidden until the veil is opaque.
    in_->setVisible(false);
    addChild(veil, 2, kFadeTag);
    // A duration of 1 gives 0.5 s to cover the old scene and 0.5 s to uncover the new one, with
    // the swap between.
    float half = duration_ / 2;
    veil->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                     FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kFadeTag, false);
}

}  // namespace vellum
