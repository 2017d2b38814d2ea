#pragma once
// A scene change through a circular window: a picture shrinks from 17 times its size to its own
// size, the scenes swap while it is smallest, and it grows back.
#include "director/Transition.h"

class TransitionRoundFade : public vellum::TransitionScene {
public:
    static TransitionRoundFade* create(float duration, vellum::Scene* scene);
    using vellum::TransitionScene::init;  // the plain init() stays callable beside this one
    bool init(float duration, vellum::Scene* scene);
    void onEnter() override;
    void onExit() override;

    static constexpr int kPictureTag = static_cast<int>(0xFADEFADE);
};
