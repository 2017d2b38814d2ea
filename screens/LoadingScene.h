#pragma once
// Between the main screen and level selection: a bouncing remote, hopping letters and a bar that
// fills in two seconds; then a fade to level selection. Takes no input.
#include <array>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class ProgressTimer;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace vellum

class LoadingScene : public vellum::Layer {
public:
    static vellum::Scene* createScene();
    static LoadingScene* create();
    // The loading screen's progress bar at its place, empty; the files' wait shows the same one.
    static vellum::ProgressTimer* createProgressBar();
    bool init() override;

    void Redirect(float dt);
    void EnabledKeyBack(float dt);

    vellum::Sprite* background = nullptr;
    vellum::Sprite* remote = nullptr;
    vellum::Sprite* shadow = nullptr;
    vellum::Sprite* progressBack = nullptr;
    vellum::ProgressTimer* progressBar = nullptr;
    vellum::Sprite* loadingText = nullptr;
    std::array<vellum::Sprite*, 9> letters{};
    std::array<vellum::Vec2, 9> letterPositions{};
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;
    vellum::Vec2 touchPoint;
};

// Fades to the loading screen over 1.0 s.
void Show_Loading();
// What the main screen's play button leads to: level selection behind a full-screen advertisement
// when the host asked for one (consuming the request), otherwise the loading screen.
void playHandOver();
// Reads ahead what playHandOver will show.
void preloadPlayHandOver();
