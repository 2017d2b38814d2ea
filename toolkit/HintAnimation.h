#pragma once
// A transparent layer with the two hints: a hand that glides from one point to another, and a ring
// that pulses on a spot. Both rest invisible far off-screen until asked for.
#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
}

class HintAnimation : public vellum::Layer {
public:
    static HintAnimation* create();
    bool init() override;

    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times, int moveSeconds);
    void HideHint();
    void RoundHint(vellum::Vec2 position, float delay);
    void HideRoundHint();

    vellum::Sprite* getHand() const { return hand; }
    vellum::Sprite* getRing() const { return ring; }

private:
    vellum::Sprite* hand = nullptr;
    vellum::Sprite* ring = nullptr;
};
