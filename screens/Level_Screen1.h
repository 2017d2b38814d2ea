/*
 * Declares the layer that leads into one of five levels. Other screens reach it through scene(),
 * which they hand to the director, as LoadingScene and SettingPanel do. The methods taking a float
 * have the shape the scheduler calls, and those taking an event are the touch and key handlers.
 */
#pragma once
// Level selection: five picture buttons, a girl who claps when tapped, and a back button.
#include <array>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class SkeletonAnimation;
class ParticleSystem;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
// Declared without a base type, the enum is an int here; its full definition must keep that.
enum class KeyCode;
}  // namespace vellum

class Level_Screen1 : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static Level_Screen1* create();
    bool init() override;

    void adShow(float dt);
    void EnableKeyBack(float dt);
    void Touch_Enable(float dt);
    void girlAnim(float dt);
    void LevelBackCall(float dt);
    void Level1Call(float dt);
    void Level2Call(float dt);
    void Level3Call(float dt);
    void Level4Call(float dt);
    void Level5Call(float dt);

    bool onTouchBegan(vellum::Touch* touch, vellum::Event* event);
    void onTouchMoved(vellum::Touch* touch, vellum::Event* event);
    void onTouchEnded(vellum::Touch* touch, vellum::Event* event);
    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);

    vellum::Sprite* background = nullptr;
    vellum::Sprite* girlShadow = nullptr;
    vellum::SkeletonAnimation* girl = nullptr;
    // Six slots let a level number index the array directly, without subtracting one.
    std::array<vellum::Sprite*, 6> levelButtons{};  // 1 to 5; entry 0 unused
    vellum::Sprite* backButton = nullptr;
    vellum::ParticleSystem* burst = nullptr;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;
    vellum::Vec2 touchPoint;

private:
    void openLevel(int level);
};
