// Phase 4 set-up: the sky with its twinkling stars and swaying trees, the chosen pattern with its
// star markers and pictures, the girl behind the table, the rubber band, the hint hand, the
// opening voices and the listeners.
#include "phases/phase4/P4_Star_Puzzel.h"

#include "actions/Actions.h"
#include "common/Globals.h"
#include "common/demoClass.h"
#include "base/Events.h"
#include "base/Random.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "particles/ParticleSystem.h"
#include "phases/phase4/Phase4Tables.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Layout.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"

using namespace vellum;

namespace {
constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kPatternPlace{500, 490};
constexpr float kPatternScale = 1.3f;
// The trees sway for as long as the scene lives.
constexpr uint32_t kSwayRepeats = 3567587327u;

// The scale-to 1.0 steps of a sway are pauses.
void sway(Sprite* tree, Sequence* oneSway) { tree->runAction(Repeat::create(oneSway, kSwayRepeats)); }
}  // namespace

Scene* P4_Star_Puzzel::scene() {
    auto* s = Scene::create();
    s->addChild(create());
    return s;
}

P4_Star_Puzzel* P4_Star_Puzzel::create() { return createAutoreleased<P4_Star_Puzzel>(); }

Rect P4_Star_Puzzel::starHitArea(Vec2 star) { return {star.x - 20, star.y - 20, 40, 40}; }

bool P4_Star_Puzzel::init() {
    if (!Layer::init()) return false;
    demoClass::ZentPromotion_ShowHomeScreenPopup(false);
    demoClass::ZentPromotion_HideMoreButton();
    no_lines = 1;

    addSprite(this, "P4_Bg.png", kCentre);
    for (size_t i = 0; i < twinkleStar.size(); ++i) {
        twinkleStar[i] = addSprite(this, "P4_Star.png", phase4::kTwinklePoints[i]);
        twinkleStar[i]->setScale(0);
    }
    schedule(&P4_Star_Puzzel::random_star, 4.0f);
    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(kCentre);
    addChild(sky);

    // The two trees sway slowly, out of step.
    sway(addSprite(this, "P4_Tree_Left.png", {60, 105}),
         Sequence::create(ScaleTo::create(6, 1.0f), RotateTo::create(5, 5), ScaleTo::create(4, 1.0f),
                          RotateTo::create(5, 0)));
    sway(addSprite(this, "P4_Tree_Right.png", {1024, 105}),
         Sequence::create(RotateTo::create(7, -5), ScaleTo::create(6, 1.0f), ScaleTo::create(7, 1.0f),
                          RotateTo::create(6, 0)));
    addSprite(this, "P4_Flore.png", {512, 264});
    addSprite(this, "P4_Tools.png", {132, 211});

    choosePattern();
    for (Vec2 p : starPoint) {
        starMarker.push_back(addSprite(this, "P4_Star_2.png", p));
        starMarker.back()->setScale(0);
    }
    shapePicture = addSprite(this, fileName("P4_Shape%d.png", patternNumber), kPatternPlace, 5);
    shapePicture->setScale(kPatternScale);
    shapePicture->setOpacity(0);
    patternPicture = addSprite(this, fileName("P4_Star%d.png", patternNumber), kPatternPlace, 5);
    patternPicture->setScale(kPatternScale);

    createSprite(this, "MS_Char_shadow.png", {888, 20});
    girl = addSkeleton(this, "Girl_2", {890, 10}, 0.75f, 0.75f, 1);
    girl->setAnimation(1, "Ideal_Normal", true);
    schedule(&P4_Star_Puzzel::Rand_Expression, 7.0f);
    scheduleOnce(&P4_Star_Puzzel::sad_expression, 30.0f);
    addSprite(this, "P4_Table.png", {850, 100}, 2);

    rubberBand = DrawNode::create();
    addChild(rubberBand, 2);
    nextSegmentTag = phase4::kFirstSegmentTag;

    P4_parti = ParticleSetup::create();
    addChild(P4_parti, 10000);
    P4_setting = SettingPanel::create();
    addChild(P4_setting, 100000);
    P4_hint = HintAnimation::create();
    addChild(P4_hint, 10000);
    P4_hint->setTag(5594);
    // The hand glides along the first segment, below the stars so that it does not hide them.
    P4_hint->OneWayHintAnimation(2.0f, starPoint[0].x, starPoint[0].y - 50, starPoint[1].x, starPoint[1].y - 50, -1, 2);

    runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("TIME TO DO SOME ACTIVITY.mp3", 2.5f, 0),
                               SoundAction::create("CONNECT THE STARS.mp3", 3.0f, 0)));

    keyListener = addKeyListener(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    scheduleOnce(&P4_Star_Puzzel::EnabledKeyBack, 2.0f);
    // A finger taken away by the system (the app going to the background) ends its stroke as a lift does.
    touchListener = addTouchListener(
        this, [this](Touch* t) { return onTouchesBegan(t, nullptr); }, [this](Touch* t) { onTouchesMoved(t, nullptr); },
        [this](Touch* t) { onTouchesEnded(t, nullptr); });
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

// The pattern is logged with its points so that a scripted run can draw through its stars.
void P4_Star_Puzzel::choosePattern() {
    patternNumber = static_cast<int>(random::next32() % phase4::kStarPatterns.size()) + 1;
    starPoint = phase4::kStarPatterns[static_cast<size_t>(patternNumber - 1)];
    starCount = static_cast<int>(starPoint.size());
    if (!Events::instance().active()) return;
    nlohmann::json points = nlohmann::json::array();
    for (Vec2 p : starPoint) points.push_back({p.x, p.y});
    Events::instance().emit("star_pattern", {{"pattern", patternNumber}, {"points", points}});
}

void P4_Star_Puzzel::random_star(float) {
    Sprite* star = twinkleStar[random::next32() & 7];
    star->runAction(Sequence::create(Spawn::create(RotateBy::create(2, 360), ScaleTo::create(2, 1.0f, 1.0f)),
                                     Spawn::create(RotateBy::create(2, 360), ScaleTo::create(2, 0, 0))));
}

void P4_Star_Puzzel::onKeyReleased(KeyCode, Event*) {}
void P4_Star_Puzzel::EnabledKeyBack(float) { keyListener->setEnabled(true); }
void P4_Star_Puzzel::DisableKeyBack() { keyListener->setEnabled(false); }
void P4_Star_Puzzel::EnableTouch() { touchListener->setEnabled(true); }
void P4_Star_Puzzel::DisableTouch() { touchListener->setEnabled(false); }
