/*
 * Lets the child pick one of five levels or return to the main screen. `init` brings the buttons
 * in after a delay and sets up the listeners. A touch on a button animates it, switches the
 * listeners off and schedules a call for one second later, and that call replaces the scene; the
 * second in between is used to read the next scene ahead. `openLevel` puts a waiting screen in
 * between when the phase's files have not arrived. The back key changes the scene at once, without
 * that second.
 */
#include "screens/Level_Screen1.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "scene/Sprite.h"
#include "screens/FilesWait.h"
#include "screens/MainScreen.h"
#include "screens/PhaseScenes.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/Busy.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/SceneFiles.h"
#include "toolkit/ScenePreload.h"
#include "toolkit/Sound.h"
#include "toolkit/TransitionRoundFade.h"

using namespace vellum;

namespace {
// Where each level button ends up, and where it waits until then: 1111 points out of the screen.
struct LevelButtonPlace {
    Vec2 start, final;
};
// The index is the level number, so row 0 stays empty. Button 2 waits 1111 to the left of its
// place and 1111 above it: -841 + 1111 = 270 and 1561 - 1111 = 450.
const LevelButtonPlace kLevelButtons[6] = {
    {},
    {{-921, 220}, {190, 220}},
    {{-841, 1561}, {270, 450}},
    {{540, 1751}, {540, 640}},
    {{1911, 1561}, {800, 450}},
    {{1971, 220}, {860, 220}},
};
using LevelCall = void (Level_Screen1::*)(float);
// A scheduled call receives only the elapsed time, not a level, hence one method per level. Entry
// 0 is a null pointer and must not be scheduled; the touch loop starts at 1.
const LevelCall kLevelCalls[6] = {nullptr,
                                  &Level_Screen1::Level1Call,
                                  &Level_Screen1::Level2Call,
                                  &Level_Screen1::Level3Call,
                                  &Level_Screen1::Level4Call,
                                  &Level_Screen1::Level5Call};
constexpr float kTransition = 1.0f;
}  // namespace

Scene* Level_Screen1::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

Level_Screen1* Level_Screen1::create() { return createAutoreleased<Level_Screen1>(); }

bool Level_Screen1::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    scheduleOnce(&Level_Screen1::adShow, 2.0f);
    sound::playMusic("level  screen music.mp3", true);

    background = addSprite(this, "Level_bg.png", {512, 384});
    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 384);
    addChild(sky, 0);
    girlShadow = createSprite(this, "MS_Char_shadow.png", {518, 95});
    girl = addSkeleton(this, "Girl_1", {520, 80}, 0.7f, 0.7f);
    girl->setAnimation(1, "Ideal_Normal", false);
    for (int n = 1; n <= 5; ++n) {
        auto* b = addSprite(this, fileName("Level_%d.png", n), kLevelButtons[n].start);
        // A move of zero duration is a jump: the button appears in its place after 1.0 s without
        // sliding across the screen.
        b->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0, kLevelButtons[n].final)));
        levelButtons[static_cast<size_t>(n)] = b;
    }
    backButton = addSprite(this, "back.png", {-60, 700});
    backButton->setScaleX(0.8f);
    // Starts after the level buttons are in place and ends at 1.5 + 1.0 = 2.5 s.
    backButton->runAction(
        Sequence::create(DelayTime::create(1.5f), EaseBounceOut::create(MoveTo::create(1.0f, {60, 700}))));
    burst = ParticleSystem::create("Tool_Completion_Particle.plist");
    // Parked far outside the screen and stopped; a press on a level button moves it there and
    // restarts it.
    burst->setPosition(100000, 100000);
    burst->stopSystem();
    addChild(burst, 1000);

    // Runs beside the move above, since one changes the position and the other the rotation. The
    // turns 10 - 20 + 10 add up to 0, so the button does not drift from round to round.
    backButton->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(1, 10), RotateBy::create(2, -20), RotateBy::create(1, 10))));

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&Level_Screen1::EnableKeyBack, 2.0f);

    touchListener = addTouchListener(
        this, [this](Touch* t) { return onTouchBegan(t, nullptr); }, [this](Touch* t) { onTouchMoved(t, nullptr); },
        [this](Touch* t) { onTouchEnded(t, nullptr); });

    if (isIphone5) backButton->setScaleX(0.8f);
    return true;
}

void Level_Screen1::adShow(float) { demoClass::ZentPromotion_ShowMoreButton(); }
void Level_Screen1::EnableKeyBack(float) { keyListener->setEnabled(true); }
void Level_Screen1::Touch_Enable(float) { touchListener->setEnabled(true); }

// `init` does not schedule this; it repeats every 3 s once the girl has been touched. Adding to
// the queue instead of setting lets the current animation finish its round first.
void Level_Screen1::girlAnim(float) {
    girl->addAnimation(1, "Ideal_Normal_EB", false, 0);
    girl->addAnimation(1, "Ideal_Normal", false, 0);
}

bool Level_Screen1::onTouchBegan(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    // While the girl is still busy from an earlier touch this test fails, and the touch goes on to
    // the buttons below.
    if (girl->boundingBox().containsPoint(touchPoint) && isReady(girl)) {
        markBusy(girl, 3.0f);
        girl->clearTracks();
        uint32_t r = random::next32();
        sound::play("clapping_happy.mp3");
        // An odd number such as 7 picks the plain pair, an even one the pair ending in EB, so the
        // clap and the idle animation after it match.
        bool odd = r % 2 == 1;
        girl->setAnimation(1, odd ? "Clapping_Happy" : "Clapping_Happy_EB", false);
        girl->addAnimation(1, odd ? "Ideal_Normal" : "Ideal_Normal_EB", true, 0);
        // Scheduling anew starts the count at this touch, so the next idle pair is queued 3 s
        // after the clap begins.
        unschedule(&Level_Screen1::girlAnim);
        schedule(&Level_Screen1::girlAnim, 3.0f);
    } else if (backButton->boundingBox().containsPoint(touchPoint)) {
        sound::play("Other button.mp3");
        // Ends the endless rocking, and the move in if it is still under way, before the pulsing
        // starts.
        backButton->stopAllActions();
        // The pulse is relative to the present scale because the button is not at 1.0: a width of
        // 0.8 goes to 0.7 and back.
        float sx = backButton->getScaleX(), sy = backButton->getScaleY();
        backButton->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, sx - 0.1f, sy - 0.1f), ScaleTo::create(0.5f, sx, sy))));
        // A second press during the wait would schedule another scene change. Touches return after
        // 2.0 s, the sum of the 1.0 s wait and the 1.0 s transition.
        touchListener->setEnabled(false);
        keyListener->setEnabled(false);
        scheduleOnce(&Level_Screen1::Touch_Enable, 2.0f);
        scheduleOnce(&Level_Screen1::LevelBackCall, 1.0f);
        preloadNextScene("MainScreen");
    } else {
        for (int n = 1; n <= 5; ++n) {
            Sprite* b = levelButtons[static_cast<size_t>(n)];
            if (!b->boundingBox().containsPoint(touchPoint)) continue;
            sound::play("particle 1.mp3");
            // Six steps of 0.3 s make 1.8 s, so the wobble is still going when the scene change
            // begins at 1.0 s.
            b->runAction(Sequence::create(ScaleTo::create(0.3f, 0.9f, 1.0f), ScaleTo::create(0.3f, 1.0f, 0.9f),
                                          ScaleTo::create(0.3f, 1.0f, 1.0f), ScaleTo::create(0.3f, 0.9f, 1.0f),
                                          ScaleTo::create(0.3f, 1.0f, 0.9f), ScaleTo::create(0.3f, 1.0f, 1.0f)));
            touchListener->setEnabled(false);
            keyListener->setEnabled(false);
            burst->setPosition(b->getPosition());
            burst->resetSystem();
            scheduleOnce(&Level_Screen1::Touch_Enable, 2.0f);
            scheduleOnce(kLevelCalls[n], 1.0f);
            // Files not there yet are read when they are (a read-ahead would take them as missing).
            if (sceneFilesHere(phaseSceneName(n))) preloadNextScene(phaseSceneName(n));
            break;
        }
    }
    return true;
}

void Level_Screen1::onTouchMoved(Touch* touch, Event*) { touchPoint = convertTouchToNodeSpace(touch); }
void Level_Screen1::onTouchEnded(Touch* touch, Event*) { touchPoint = convertTouchToNodeSpace(touch); }

// Asks again whether the files are there, as they may have arrived in the second since the touch.
// Beyond that check `phaseScene(level)` is called without a test for null, so the level must be
// one that has a scene; the callers pass 1 to 5.
void Level_Screen1::openLevel(int level) {
    demoClass::ZentPromotion_HideMoreButton();
    if (!sceneFilesHere(phaseSceneName(level))) {
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, FilesWait::scene(level)));
        return;
    }
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, phaseScene(level)()));
}

void Level_Screen1::Level1Call(float) { openLevel(1); }
void Level_Screen1::Level2Call(float) { openLevel(2); }
void Level_Screen1::Level3Call(float) { openLevel(3); }
void Level_Screen1::Level4Call(float) { openLevel(4); }
void Level_Screen1::Level5Call(float) { openLevel(5); }

void Level_Screen1::LevelBackCall(float) {
    demoClass::ZentPromotion_HideMoreButton();
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, MainScreen::scene()));
}

void Level_Screen1::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    stopAllActions();
    // Cancels a level or back call that is still waiting, which would otherwise replace the scene
    // a second time.
    unscheduleAllCallbacks();
    sound::stopAll();
    Director::getInstance()->replaceScene(TransitionRoundFade::create(kTransition, MainScreen::scene()));
}
