#pragma once
// Phase 5: the bedroom at night. The child pulls the blanket up over two girls and a dog, gives
// seven goodnight kisses, starts the music toy and switches off the light; everybody falls asleep.
// The bedtime sequence is the state machine `sleepStep`, its transitions a table (SleepSteps.h).
#include <array>

#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class Sprite;
class Label;
class ParticleSystem;
class SkeletonAnimation;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
class Event;
enum class KeyCode;
enum class TouchPhase;
}  // namespace vellum
class SkeletonSprite;
class HintAnimation;

class phase5_sleepingView : public vellum::Layer {
public:
    static constexpr int kKisses = 7;

    static vellum::Scene* scene();
    static phase5_sleepingView* create();
    bool init() override;

    // touches and keys
    bool onTouchesBegan(vellum::Touch* touch, vellum::Event* event);
    void onTouchesMoved(vellum::Touch* touch, vellum::Event* event);
    void onTouchesEnded(vellum::Touch* touch, vellum::Event* event);
    void onKeyReleased(vellum::KeyCode key, vellum::Event* event);
    // scheduled call-backs
    void startSound(float dt);
    void randomAnimation(float dt);
    void EnabledKeyBack(float dt);
    void DisableTouch(float dt);
    void appreciation(float dt);
    void goodNiteSound(float dt);
    void snoringSound(float dt);
    void viewComplete(float dt);
    void directToLevelScreen(float dt);

    // The steps of the bedtime sequence, run by the transition table.
    void startPullingBlanket();
    void showBlanketAtTouchHeight();
    bool blanketIsUp() const;
    void tuckIn();
    void letGoOfBlanket();
    void takeKiss();
    void dragKiss();
    bool allKissesGiven() const;
    void kissesDone();
    void returnKiss();
    void startMusicToy();
    void askForTheLight();
    void switchOffLight();

    // state
    int sleepStep = 0;
    int kissCount = 0;
    bool kissHintDone = false;
    bool kissLanded = false;  // the kiss taken from the heart has landed: it lands nowhere else
    int dogKissState = 0;
    unsigned int switchVoiceId = 0;
    vellum::Vec2 touchPoint;

    // nodes
    HintAnimation* hint = nullptr;
    vellum::SkeletonAnimation* girl1 = nullptr;
    vellum::SkeletonAnimation* girl2 = nullptr;
    vellum::SkeletonAnimation* dog = nullptr;
    vellum::Sprite* cloud = nullptr;
    vellum::Sprite* pillowLeft = nullptr;
    vellum::Sprite* pillowRight = nullptr;
    vellum::Sprite* frame = nullptr;
    vellum::Sprite* secondHand = nullptr;
    vellum::Sprite* blanket = nullptr;
    vellum::Sprite* heart = nullptr;
    vellum::Sprite* musicToy = nullptr;
    vellum::Sprite* ball = nullptr;
    vellum::Sprite* ballShadow = nullptr;
    vellum::Sprite* lightSwitch = nullptr;
    vellum::Sprite* kiss = nullptr;
    std::array<vellum::Sprite*, kKisses> kissTarget{};
    std::array<vellum::Sprite*, kKisses> lipsMark{};
    std::array<SkeletonSprite*, kKisses> faceLips{};
    std::array<vellum::ParticleSystem*, 3> heartBurst{};
    std::array<vellum::ParticleSystem*, 3> sleepingZ{};
    vellum::ParticleSystem* musicNotes = nullptr;
    vellum::Sprite* thinkingBubble = nullptr;
    vellum::Label* bedTimeLabel = nullptr;
    vellum::Sprite* darkness = nullptr;
    vellum::EventListenerKeyboard* keyListener = nullptr;
    vellum::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    void buildRoom();
    void buildFaceLips();
    void walkSleepSteps(vellum::TouchPhase touch);
    void bounceBall();
    void landKiss(int spot);
    void look(int direction);
    // The same look, begun at once in place of whatever plays and waits on track 1.
    void lookNow(int direction);
    void stopMoods();
    void restartMoods();
    void keepMoods();
    vellum::SkeletonAnimation* character(int face) const;
};
