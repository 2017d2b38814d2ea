// Phase 4 play: a stroke from the current star drags the rubber band; each star reached fixes a
// segment, so one stroke may run through several; closing the pattern shows its shape and ends
// the phase. The girl's moods, her reactions, her sadness when left alone and the compliments.
#include "actions/Actions.h"
#include "common/Globals.h"
#include "base/Random.h"
#include "input/Listeners.h"
#include "input/Touch.h"
#include "phases/phase4/P4_Star_Puzzel.h"
#include "phases/phase4/Phase4Tables.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sound.h"
#include "toolkit/SoundAction.h"

using namespace vellum;

namespace {
constexpr Color4F kLineColour{189 / 255.0f, 80 / 255.0f, 44 / 255.0f, 1.0f};
constexpr float kLineRadius = 10;
constexpr float kMoodInterval = 7.0f;
constexpr float kSadAfter = 30.0f;

void pop(Sprite* marker) { marker->runAction(Sequence::create(ScaleTo::create(0.2f, 2.0f), ScaleTo::create(0.2f, 0))); }

void queue(SkeletonAnimation* girl, const std::vector<phase4::QueuedRun>& runs) {
    for (const auto& run : runs)
        for (int i = 0; i < run.times; ++i) girl->addAnimation(1, run.name, run.loop, 0);
}
}  // namespace

bool P4_Star_Puzzel::onTouchesBegan(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    Vec2 current = starPoint[static_cast<size_t>(no_lines - 1)];
    if (starHitArea(current).containsPoint(touchPoint)) {
        drawing = true;
        pop(starMarker[static_cast<size_t>(no_lines - 1)]);
        P4_hint->HideHint();
        rubberBand->drawSegment(current, touchPoint, 5, kLineColour);
    }
    // Any touch, even one that draws nothing, brings the girl's moods back and re-arms her sadness.
    if (sadShown) {
        sadShown = false;
        schedule(&P4_Star_Puzzel::Rand_Expression, kMoodInterval, kRepeatForever, 0.01f);
    }
    unschedule(&P4_Star_Puzzel::sad_expression);
    scheduleOnce(&P4_Star_Puzzel::sad_expression, kSadAfter);
    return true;
}

void P4_Star_Puzzel::onTouchesMoved(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    // Every finger draws while a stroke is on; a closed pattern has no next star.
    if (!drawing || no_lines >= starCount) return;
    P4_setting->SettingHide();
    rubberBand->clear();
    rubberBand->drawSegment(starPoint[static_cast<size_t>(no_lines - 1)], touchPoint, kLineRadius, kLineColour);
    // Only the next star counts, wherever the move lands: a jump past it fixes nothing.
    if (starHitArea(starPoint[static_cast<size_t>(no_lines)]).containsPoint(touchPoint)) starReached();
}

void P4_Star_Puzzel::onTouchesEnded(Touch* touch, Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    rubberBand->clear();
    drawing = false;
    P4_setting->SettingShow();
}

void P4_Star_Puzzel::starReached() {
    rubberBand->clear();
    // The fixed segment runs between the star points, not to where the finger is.
    auto* segment = DrawNode::create();
    segment->drawSegment(starPoint[static_cast<size_t>(no_lines - 1)], starPoint[static_cast<size_t>(no_lines)],
                         kLineRadius, kLineColour);
    addChild(segment, 2, nextSegmentTag++);
    ++no_lines;
    Vec2 reached = starPoint[static_cast<size_t>(no_lines - 1)];
    pop(starMarker[static_cast<size_t>(no_lines - 1)]);
    if (!expressionLock) {
        expressionLock = true;
        if (no_lines % 6 == 0) girl->clearTracks();
        girl->setAnimation(1, "Look_arround_Left_Normal_EB", false);
        girl->addAnimation(1, "Ideal_Normal", true, 0);
        scheduleOnce(&P4_Star_Puzzel::enable_expression, 3.0f);
    }
    if (no_lines == starCount) patternComplete();
    else P4_parti->ResetParticle(false, reached, 0.00001f);
}

void P4_Star_Puzzel::patternComplete() {
    for (int tag = phase4::kFirstSegmentTag; tag < nextSegmentTag; ++tag) removeChildByTag(tag, true);
    Sound_call();
    P4_setting->SettingShow();
    touchListener->setEnabled(false);
    shapePicture->runAction(FadeIn::create(1.0f));
    patternPicture->runAction(FadeOut::create(1.0f));
    P4_parti->ResetParticle(true, starPoint.back(), 0);
    unschedule(&P4_Star_Puzzel::sad_expression);
    unschedule(&P4_Star_Puzzel::Rand_Expression);
    schedule(&P4_Star_Puzzel::Rand_Expression, kMoodInterval);
    girl->setAnimation(1, "Clapping_Happy", false);
    queue(girl, phase4::kFinaleDance);
    runAction(Sequence::create(DelayTime::create(0), Repeat::create(SoundAction::create("CLAP.mp3", 0.5f, 0), 4)));
    scheduleOnce(&P4_Star_Puzzel::fun_Phase_End, 7.0f);
}

void P4_Star_Puzzel::Rand_Expression(float) {
    girl->clearTracks();
    const phase4::Mood& mood = phase4::kMoods[random::next32() % phase4::kMoods.size()];
    if (mood.sound) runAction(SoundAction::create(mood.sound, 1.0f, 0));
    for (const char* name : mood.animations) girl->addAnimation(1, name, false, 0);
    girl->addAnimation(1, "Ideal_Normal", mood.idleLoops, 0);
}

void P4_Star_Puzzel::sad_expression(float) {
    sadShown = true;
    unschedule(&P4_Star_Puzzel::Rand_Expression);
    girl->clearTracks();
    queue(girl, phase4::kSadQueue);
}

void P4_Star_Puzzel::enable_expression(float) { expressionLock = false; }

void P4_Star_Puzzel::Sound_call() {
    sound::stopAll();
    sound::play(phase4::kCompliments[random::next32() % phase4::kCompliments.size()]);
}

void P4_Star_Puzzel::fun_Phase_End(float) { P4_setting->level_finish_action(); }
