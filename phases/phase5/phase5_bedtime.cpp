// Phase 5 bedtime sequence: the touches walk the transition table of SleepSteps.h; the ball
// bounces at any step. Each step is announced by a hint and answered by the characters.
#include "actions/Actions.h"
#include "common/Globals.h"
#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "phases/phase5/Phase5Tables.h"
#include "phases/phase5/SleepSteps.h"
#include "phases/phase5/phase5_sleepingView.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ShownWords.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"
#include "toolkit/VoiceLanguage.h"

using namespace vellum;
using phase5::Vec2;

namespace {
constexpr Vec2 kKissAboveFinger{0, 50};
constexpr float kShownSeconds = 3.0f;  // a kiss's lips, the thought bubble
constexpr float kHeartSeconds = 5.0f;

FiniteTimeAction* showForAWhile() {
    return Sequence::create(Show::create(), DelayTime::create(kShownSeconds), Hide::create());
}

// Hearts flow for a while after each kiss. The systems run hidden from the start, and a duration
// counts from a system's start, so it is extended from where the system stands, or restarted.
void heartsFor(ParticleSystem* hearts, float seconds) {
    hearts->setVisible(true);
    if (hearts->isActive()) {
        hearts->setDuration(hearts->getElapsed() + seconds);
        return;
    }
    hearts->resetSystem();
    hearts->setDuration(seconds);
}
}  // namespace

bool phase5_sleepingView::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (ball->boundingBox().containsPoint(touchPoint) && ball->getNumberOfRunningActions() == 0) bounceBall();
    walkSleepSteps(TouchPhase::Began);
    return true;
}

void phase5_sleepingView::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    walkSleepSteps(TouchPhase::Moved);
}

void phase5_sleepingView::onTouchesEnded(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    walkSleepSteps(TouchPhase::Ended);
}

void phase5_sleepingView::walkSleepSteps(TouchPhase touch) {
    for (const auto& t : phase5::kSleepSteps) {
        if (t.touch != touch || t.before != sleepStep) continue;
        if (t.on && !(this->*t.on)->boundingBox().containsPoint(touchPoint)) continue;
        if (t.when && !(this->*t.when)()) continue;
        sleepStep = t.after;
        if (t.run) (this->*t.run)();
    }
}

void phase5_sleepingView::bounceBall() {
    stopMoods();
    look(phase5::Left);
    ball->runAction(Sequence::create(JumpTo::create(1.0f, ball->getPosition(), 50, 1),
                                     SoundAction::create("BALL BOUNCE.mp3", 0.1f, 0)));
    ballShadow->runAction(Sequence::create(Hide::create(), DelayTime::create(1.0f), Show::create()));
}

// ---------------------------------------------------------------- the blanket

void phase5_sleepingView::startPullingBlanket() {
    stopMoods();
    look(phase5::Down);
    sound::play("Tap Button.mp3");
}

// Only the picture changes; the blanket itself stays where it is.
void phase5_sleepingView::showBlanketAtTouchHeight() {
    const char* file = phase5::kBlanketPictures[0].file;
    for (const auto& p : phase5::kBlanketPictures)
        if (touchPoint.y >= p.fromHeight) file = p.file;
    if (blanket->getTextureFile() != file) blanket->setTexture(file);
}

bool phase5_sleepingView::blanketIsUp() const { return touchPoint.y >= phase5::kBlanketPictures.back().fromHeight; }

void phase5_sleepingView::tuckIn() {
    sound::stopAll();
    sound::play("AW THE BLANKET IS SO COZY.mp3");
    hint->RoundHint(heart->getPosition(), 0.01f);
    phase5_particle->ResetParticle(false, blanket->getPosition() + Vec2{0, 50}, 0.01f);
    hint->HideHint();
}

// The next pull must start on the blanket again; its picture stays as it was.
void phase5_sleepingView::letGoOfBlanket() { keepMoods(); }

// ---------------------------------------------------------------- the kisses

void phase5_sleepingView::takeKiss() {
    // The hand shows the way only until the first kiss has landed.
    if (!kissHintDone) hint->OneWayHintAnimation(0.01f, 126, 404, 332, 443, -1, 1);
    hint->HideRoundHint();
    stopMoods();
    look(phase5::Right);
    // A kissed target keeps a full turn as its mark.
    for (Sprite* t : kissTarget)
        if (t->getRotation() == 0) t->setVisible(true);
    kiss->setPosition(touchPoint + kKissAboveFinger);
    kiss->setVisible(true);
    kissLanded = false;
    sound::play("Tap Button.mp3");
}

void phase5_sleepingView::dragKiss() {
    keepMoods();
    kiss->setPosition(touchPoint + kKissAboveFinger);
    phase5_setting->SettingHide();
    // One kiss, one landing: on the first free spot it touches (spots of one face lie close
    // enough for a kiss to touch two), and on no other while the finger goes on.
    if (kissLanded) return;
    for (size_t i = 0; i < kKisses; ++i)
        if (kissTarget[i]->isVisible() && kiss->boundingBox().intersectsRect(kissTarget[i]->boundingBox())) {
            landKiss(static_cast<int>(i));
            kissLanded = true;
            return;
        }
}

void phase5_sleepingView::landKiss(int spot) {
    const auto& s = phase5::kKissSpots[static_cast<size_t>(spot)];
    kissHintDone = true;
    hint->HideHint();
    faceLips[static_cast<size_t>(spot)]->runAction(showForAWhile());
    sound::play("Kiss.mp3");
    Sprite* target = kissTarget[static_cast<size_t>(spot)];
    target->setVisible(false);
    target->setRotation(360);
    lipsMark[static_cast<size_t>(spot)]->runAction(showForAWhile());
    ++kissCount;

    heartsFor(heartBurst[s.face], kHeartSeconds);
    if (s.face == phase5::Dog) dogKissState = 1;
    if (s.dances) {
        restartMoods();
        SkeletonAnimation* girl = character(s.face);
        girl->addAnimation(1, "Normal_dancing_EB", false, 0);
        girl->addAnimation(1, "Clapping_Happy_EB", false, 0);
        girl->addAnimation(1, "Ideal_happy_EB", true, 0);
        sound::play(phase5::kFaces[s.face].laugh);
    }
    if (dogKissState == 1) {
        dogKissState = 2;
        restartMoods();
        dog->addAnimation(1, "Happy_EB", false, 0);
        dog->addAnimation(1, "Idle", true, 0);
        sound::play("dog happy.mp3");
        scheduleOnce(&phase5_sleepingView::appreciation, 0.5f);
    }
}

bool phase5_sleepingView::allKissesGiven() const { return kissCount == kKisses; }

void phase5_sleepingView::kissesDone() {
    kiss->setPosition(phase5::kOffScreen);
    for (Sprite* m : lipsMark) m->runAction(Sequence::create(DelayTime::create(kShownSeconds), Hide::create()));
    for (ParticleSystem* h : heartBurst)
        h->runAction(Sequence::create(DelayTime::create(kShownSeconds), Hide::create()));
    phase5_setting->SettingShow();
    hint->RoundHint(musicToy->getPosition(), 1.0f);
    phase5_particle->ResetParticle(false, {512, 384}, 0.01f);
}

// Dropped anywhere but on a free face: the kiss goes back to the heart.
void phase5_sleepingView::returnKiss() {
    hint->HideHint();
    keepMoods();
    hint->RoundHint(heart->getPosition(), 0.01f);
    kiss->setVisible(false);
    kiss->setPosition(phase5::kOffScreen);
    for (Sprite* t : kissTarget) t->setVisible(false);
    phase5_setting->SettingShow();
}

// ---------------------------------------------------------------- the music toy and the light

void phase5_sleepingView::startMusicToy() {
    hint->HideRoundHint();
    stopMoods();
    look(phase5::Left);
    musicNotes->setVisible(true);
    sound::play("Tap Button.mp3");
    sound::pauseMusic();
    // It plays on until the phase is left.
    sound::play("sleep music.mp3", true);
    phase5_particle->ResetParticle(false, musicToy->getPosition(), 0.01f);
    thinkingBubble->runAction(showForAWhile());
    // In the language chosen now (the settings may have changed it since the room was set up).
    bedTimeLabel->setString(shownWords(ShownText::BedtimeBubble, VoiceLanguage::instance().current()));
    bedTimeLabel->runAction(showForAWhile());
}

void phase5_sleepingView::askForTheLight() {
    keepMoods();
    hint->RoundHint({71, 480}, 0.1f);
    switchVoiceId = sound::play("SWITCH OFF THE LIGHT .mp3");
}

void phase5_sleepingView::switchOffLight() {
    scheduleOnce(&phase5_sleepingView::goodNiteSound, 1.0f);
    sound::play("light off.mp3");
    schedule(&phase5_sleepingView::snoringSound, 4.0f);
    hint->HideRoundHint();
    stopMoods();
    // Every kiss and dance queued looks on the three; queued after them, sleep would come long after
    // the dark (or never before the phase ends), with eyes open under the Zzz. So the look at the
    // light replaces what waits, and sleep follows it.
    lookNow(phase5::Right);
    // The cord is pulled.
    lightSwitch->runAction(Sequence::create(MoveTo::create(0.3f, {74, 647}), MoveTo::create(0.3f, {74, 747})));
    darkness->setVisible(true);
    for (ParticleSystem* z : sleepingZ) z->setVisible(true);
    touchListener->setEnabled(false);
    phase5_particle->ResetParticle(false, {74, 533}, 0.01f);
    scheduleOnce(&phase5_sleepingView::viewComplete, 10.0f);
    stopMoods();
    for (SkeletonAnimation* c : {girl1, dog, girl2}) c->addAnimation(1, "Sleeping", true, 0);
}
