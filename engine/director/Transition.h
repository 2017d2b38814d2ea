#pragma once
#include "base/Color.h"
#include "scene/Scene.h"

namespace vellum {

// Holds the outgoing and the incoming scene while it runs; dispatching is off meanwhile. It ends
// (finish()) by making the incoming scene the running one. Subclasses add their own nodes and
// actions in onEnter().
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    void finish();
    void hideOutShowIn();
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    void setOutScene(Scene* s) { out_ = s; }
    float getDuration() const { return duration_; }

protected:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    bool inSceneOnTop_ = true;
};

// A full-window rectangle of one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    using Layer::init;  // the plain init() stays callable beside this one
    bool init(Color4B color);
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
};

// The outgoing scene fades to the colour over half the time, the incoming one fades in over the rest.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, Color3B color = Color3B::black());
    using TransitionScene::init;  // the plain init() stays callable beside this one
    bool init(float duration, Scene* incoming, Color3B color);
    void onEnter() override;
    void onExit() override;

private:
    Color3B color_;
    static constexpr int kFadeTag = 0x0FADE;
};

}  // namespace vellum
