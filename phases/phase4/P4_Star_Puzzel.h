#pragma once
// Phase 4: a night sky with one of five star patterns. The child drags a line from star to star
// until the pattern closes into its shape, while the girl behind the table changes her mood,
// reacts to reached stars, turns sad when left alone and dances at the end.
#include <array>
#include <vector>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class DrawNode;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
enum class KeyCode;
}  // namespace vellum

class P4_Star_Puzzel : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static P4_Star_Puzzel* create();
    bool init() override;

    // The 40 x 40 square around a star, edges included, where a stroke starts or reaches it.
    static vellum::Rect starHitArea(vellum::Vec2 star);

    // listeners
    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);
    bool onTouchesBegan(vellum::Touch* touch, vellum::Event* event);
    void onTouchesMoved(vellum::Touch* touch, vellum::Event* event);
    void onTouchesEnded(vellum::Touch* touch, vellum::Event* event);
    void EnabledKeyBack(float dt);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();

    // scheduled call-backs
    void random_star(float dt);
    void Rand_Expression(float dt);
    void sad_expression(float dt);
    void enable_expression(float dt);
    void fun_Phase_End(float dt);
    void Sound_call();

    // state
    vellum::Vec2 touchPoint;
    std::vector<vellum::Vec2> starPoint;
    int patternNumber = 0;
    int starCount = 0;
    int nextSegmentTag = 0;
    bool drawing = false;
    bool expressionLock = false;
    bool sadShown = false;

    // nodes
    std::array<vellum::Sprite*, 8> twinkleStar{};
    std::vector<vellum::Sprite*> starMarker;
    vellum::Sprite* patternPicture = nullptr;
    vellum::Sprite* shapePicture = nullptr;
    vellum::SkeletonAnimation* girl = nullptr;
    vellum::DrawNode* rubberBand = nullptr;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    void choosePattern();
    void starReached();
    void patternComplete();
};
