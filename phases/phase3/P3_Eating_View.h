#pragma once
// Phase 3: the meal. Two girls and a dog at the table of the decorated room ask, one at a time,
// for cupcakes, hot drinks and at last the glass; the child drags each to the mouth of the one
// who asks, then wipes the three faces with a napkin.
// Characters are numbered 1 = Girl_1, 2 = the dog, 3 = Girl_2; item kinds 1..3 are the cupcake
// groups, 4 the cups, 5 the glass, 6 the napkin.
#include <array>

#include "base/Geometry.h"
#include "phases/phase3/Phase3Tables.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class ParticleSystem;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
enum class KeyCode;
}  // namespace vellum

class P3_Eating_View : public vellum::Layer {
public:
    static vellum::Scene* scene();
    static P3_Eating_View* create();
    bool init() override;

    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);
    bool onTouchesBegan(vellum::Touch* touch, vellum::Event* event);
    void onTouchesMoved(vellum::Touch* touch, vellum::Event* event);
    void onTouchesEnded(vellum::Touch* touch, vellum::Event* event);

    // scheduled call-backs
    void touchEnable(float dt);
    void EnabledKeyBack(float dt);
    void Rand_Expression1(float dt);
    void Rand_Expression2(float dt);
    void Rand_Expression3(float dt);
    void Rand_sad_Expression1(float dt);
    void Rand_sad_Expression2(float dt);
    void Rand_sad_Expression3(float dt);
    void sad_expression(float dt);
    void Random_PopUp(float dt);
    void Sound_call(float dt);
    void Sound_Finish(float dt);
    void Phase_done(float dt);

    // A picked item jumps this far above the finger, then follows further up so the finger does not hide it.
    static constexpr float kPickOffset = 70;
    static constexpr float kFollowOffset = 100;

    // The eaten flag of character n (the horizontal flip of its face marker).
    bool hasEaten(int n) const;
    vellum::SkeletonAnimation* character(int n) const;

    // nodes; index 0 unused where the numbers start at 1
    vellum::Sprite* background = nullptr;
    vellum::Sprite* carpet = nullptr;
    vellum::Sprite* doorPart = nullptr;
    vellum::Sprite* door = nullptr;
    vellum::Sprite* roomTable2 = nullptr;
    vellum::Sprite* roomTable = nullptr;
    vellum::Layer* decorLayer = nullptr;
    std::array<std::array<vellum::Sprite*, 6>, 6> decorSprite{};
    vellum::Sprite* light = nullptr;
    std::array<vellum::Sprite*, 4> chair{};
    vellum::SkeletonAnimation* dog = nullptr;
    vellum::SkeletonAnimation* girl1 = nullptr;
    vellum::SkeletonAnimation* girl2 = nullptr;
    vellum::Sprite* eatingTable = nullptr;
    std::array<vellum::Sprite*, 4> plate{};
    std::array<std::array<vellum::Sprite*, 5>, 4> cake{};
    std::array<vellum::Sprite*, 3> cup{};
    std::array<vellum::ParticleSystem*, 3> cupSteam{};
    vellum::Sprite* glass = nullptr;
    vellum::Sprite* bubble = nullptr;
    vellum::Sprite* bubbleItem = nullptr;
    vellum::Sprite* napkin = nullptr;
    std::array<vellum::Sprite*, 4> faceMarker{};

    // fixed points
    std::array<std::array<vellum::Vec2, 5>, 4> cakeHome{};
    std::array<vellum::Vec2, 3> cupHome{};
    vellum::Vec2 glassHome;
    std::array<vellum::Vec2, 6> bubblePos{};
    vellum::Vec2 napkinRest;

    // state
    vellum::Vec2 touchPoint;
    std::array<int, 5> itemsLeft{};
    int askedChar = 0;
    int askedItem = 0;
    int requestsMade = 0;  // numbers the request events of the log
    bool sadMode = false;
    std::array<std::array<bool, 5>, 7> dragging{};
    std::array<bool, 4> faceWiped{};
    bool wipeSoundOn = false;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    static bool overlap(vellum::Node* a, vellum::Node* b);
    void buildRoom();
    void buildTable();
    // moods
    void express(int n, bool sad);
    void perform(int n, const phase3::Expression& e);
    void play(int n, const phase3::Play& p);
    void play(int n, const phase3::Pose& p) { play(n, hasEaten(n) ? p.fed : p.hungry); }
    void restartMoodTimers();
    void leaveSadMode();
    void moodTouchSteps();
    // feeding
    int slotCount() const { return askedItem == 3 ? 3 : 2; }
    bool pickUp();
    void lift(vellum::Sprite* item, int kind, int slot);
    void runCues(const std::vector<phase3::Cue>& cues);
    void afterMeal(float touchesOff);
    void eatCupcake(int group, int slot);
    void drinkCup(int slot);
    void drinkGlass();
    void putBack();  // what the asked kind's lift releases
    void putBack(int kind, int slot);
    void putEverythingBack();
    // wiping
    void napkinEntry();
    void pickUpNapkin();
    bool wipeStep();
    void faceClean(int n);
    void releaseNapkin();
    void napkinHome(float seconds);
    void setDirt(int n, float alpha);
    void finale();
};
