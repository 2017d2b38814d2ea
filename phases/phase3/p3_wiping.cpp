// Phase 3 napkin: after the glass a napkin comes in; rubbing it over a mouth fades the food there,
// and when the three faces are clean everybody cheers and the phase is done.
#include "actions/Actions.h"
#include "common/Globals.h"
#include "input/Listeners.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase3/Phase3Tables.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;
using namespace phase3;

namespace {
constexpr uint8_t kCleanAt = 150;  // a face counts as clean once its dirt is at most this

FiniteTimeAction* napkinPulse() {
    return Repeat::create(Sequence::create(ScaleTo::create(0.7f, 1.1f), ScaleTo::create(0.7f, 0.9f)), kPulseForever);
}
}  // namespace

void P3_Eating_View::napkinEntry() {
    napkin->runAction(Sequence::create(DelayTime::create(2.5f), EaseBackOut::create(MoveTo::create(1.0f, napkinRest)),
                                       napkinPulse()));
}

// Back to its resting place, pulsing again. What the napkin was doing is dropped first, so that
// taps while it waits do not pile up pulses on it.
void P3_Eating_View::napkinHome(float seconds) {
    napkin->stopAllActions();
    napkin->runAction(
        Sequence::create(DelayTime::create(0), EaseBackOut::create(MoveTo::create(seconds, napkinRest)), napkinPulse()));
}

void P3_Eating_View::pickUpNapkin() {
    if (!napkin->boundingBox().containsPoint(touchPoint)) return;
    lift(napkin, 6, 0);
    napkin->stopAllActions();  // the pulse stops at whatever scale it had
    for (int n = 1; n <= 3; ++n)
        if (!faceWiped[n]) P3_Hint[n]->RoundHint(faceMarker[n]->getPosition(), 0.01f);
}

// One wipe step: the napkin under the finger rubs every dirty face it touches. True when that
// cleaned the last face.
bool P3_Eating_View::wipeStep() {
    napkin->setPosition(touchPoint.x, touchPoint.y + kFollowOffset);
    for (int j = 1; j <= 3; ++j) {
        if (faceWiped[j] || !overlap(faceMarker[j], napkin)) continue;
        for (int n = 1; n <= 3; ++n) P3_Hint[n]->HideRoundHint();
        Sprite* dirt = faceMarker[j];
        if (dirt->getOpacity() <= kCleanAt) {
            faceClean(j);
            continue;
        }
        if (!wipeSoundOn) {
            wipeSoundOn = true;
            scheduleOnce(&P3_Eating_View::Sound_Finish, 1.0f);
            runAction(SoundAction::create("MOUTH WIPE.mp3", 1.0f, 0));
        }
        dirt->setOpacity(static_cast<uint8_t>(dirt->getOpacity() - 1));
        setDirt(j, dirt->getOpacity() / 255.0f);
    }
    if (!(faceWiped[1] && faceWiped[2] && faceWiped[3])) return false;
    finale();
    return true;
}

void P3_Eating_View::faceClean(int n) {
    P3_setting->SettingShow();
    touchListener->setEnabled(false);
    scheduleOnce(&P3_Eating_View::touchEnable, 1.0f);
    faceWiped[n] = true;
    P3_parti->ResetParticle(false, faceMarker[n]->getPosition(), 0.001f);
    faceMarker[n]->setFlippedX(false);
    setDirt(n, 0);
    if (!(faceWiped[1] && faceWiped[2] && faceWiped[3])) napkinHome(0);
}

// The food on a face shows through one slot of the character's skeleton.
void P3_Eating_View::setDirt(int n, float alpha) {
    if (auto* slot = character(n)->findSlot(kDirtSlot[static_cast<size_t>(n)])) slot->color.a = alpha;
}

void P3_Eating_View::releaseNapkin() {
    dragging[6][0] = false;
    sound::stopAll();
    wipeSoundOn = false;
    napkinHome(1.0f);
}

void P3_Eating_View::finale() {
    for (int n = 1; n <= 3; ++n) P3_Hint[n]->HideRoundHint();
    touchListener->setEnabled(false);
    unschedule(&P3_Eating_View::touchEnable);
    napkin->stopAllActions();
    napkin->runAction(Sequence::create(DelayTime::create(0), EaseBackOut::create(MoveTo::create(0, napkinRest))));
    restartMoodTimers();
    for (int n : {2, 1, 3}) play(n, kFinale[static_cast<size_t>(n)].play);
    runAction(SoundAction::create("two girl cheer.mp3", 3.0f, 0));
    unschedule(&P3_Eating_View::Sound_Finish);
    sound::play("WE ALL ENJOYED IT .mp3");
    unschedule(&P3_Eating_View::sad_expression);
    scheduleOnce(&P3_Eating_View::Phase_done, 2.0f);
    P3_setting->SettingShow();
}

void P3_Eating_View::Sound_Finish(float) {
    sound::stopAll();
    wipeSoundOn = false;
}

void P3_Eating_View::Phase_done(float) {
    P3_parti->ResetParticle(true, faceMarker[1]->getPosition(), 1.0f);
    sound::stopAll();
    wipeSoundOn = false;
    P3_setting->level_finish_action();
}
