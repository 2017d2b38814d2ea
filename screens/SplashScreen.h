#pragma once
// The first scene: one full-screen picture for a second, then the main screen.
#include "scene/Scene.h"

namespace vellum {
class Sprite;
}

class SplashScreen : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static SplashScreen* create();
    bool init() override;
    void RunMyScene(float dt);

    vellum::Sprite* splash = nullptr;
};
