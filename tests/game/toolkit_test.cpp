/*
 * Drives the toolkit's timed helpers (sound action, hints, celebrations, touch listener, round
 * transition, settings panel) one at a time on an otherwise empty running scene. A test adds its
 * node to that scene, advances the Director by whole frames through step(), and then inspects the
 * node or the recorded events. Most checks come in pairs, one just before a deadline and one just
 * after, so the lengths of the steps in a test add up and changing one shifts those that follow.
 */
#include "GameTest.h"
#include "actions/Actions.h"
#include "particles/ParticleSystem.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Nodes.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/TransitionRoundFade.h"

using namespace vellum;

namespace {
// The toolkit on a bare running scene, without the rest of the game.
class ToolkitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runBareScene();
    }
    // Rounds to whole frames of 1/60 s, so 0.15 gives 9 frames and 0.26 gives 16. Rounding rather
    // than truncating keeps a product such as 8.9999 from losing a frame.
    void step(double s) {
        for (long i = 0; i < std::lround(s * 60); ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Queued touches are handed out by the main loop, so the press and the release each get a
    // frame of their own.
    void touchAt(float x, float y) {
        Director::getInstance()->queueTouches(TouchPhase::Began, {{0, {x, y}}});
        step(1.0 / 60);
        Director::getInstance()->queueTouches(TouchPhase::Ended, {{0, {x, y}}});
        step(1.0 / 60);
    }
    Scene* scene = nullptr;
};
}  // namespace

TEST_F(ToolkitTest, SoundActionCutsItsSoundOffWhenItsTimeIsUpButNotOnStopAllActions) {
    auto* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("CLAP.mp3", 1.0f, 0)));
    step(0.5);
    ASSERT_EQ(events->count("effect"), 1u);
    unsigned id = events->of("effect")[0]["id"];
    // The sound began at 0.5 s and has 1 s to run: at 1.4 s it must still play, and at 1.55 s it
    // must have been cut.
    step(0.9);
    EXPECT_EQ(events->count("effect_stop"), 0u);
    step(0.15);
    ASSERT_EQ(events->count("effect_stop"), 1u);
    EXPECT_EQ(events->of("effect_stop")[0]["id"], id);

    events->clear();
    n->runAction(SoundAction::create("CLAP.mp3", 1.0f, 0));
    step(0.2);
    // Stopping the action at 0.2 s drops the pending cut-off with it, so even 2 s later no
    // effect_stop may appear.
    n->stopAllActions();
    step(2.0);
    EXPECT_EQ(events->count("effect"), 1u);
    EXPECT_EQ(events->count("effect_stop"), 0u);  // the sound plays on to its end

    auto* copy = SoundAction::create("CLAP.mp3", 2.5f, 1);
    auto* c = copy->clone();
    EXPECT_EQ(c->getFileName(), "CLAP.mp3");
    EXPECT_EQ(c->getIDD(), 1);
    // 2.5 has an exact float form, so the comparison as doubles holds without a tolerance.
    EXPECT_DOUBLE_EQ(c->getDuration(), 2.5);
}

TEST_F(ToolkitTest, RoundHintRestartsAtTheLatestPointAndBecomesVisibleAfterItsDelay) {
    auto* hint = HintAnimation::create();
    scene->addChild(hint, 1000);
    hint->RoundHint({100, 100}, 2.0f);
    // The second call replaces the first before any frame has run: the ring already stands at the
    // new point while still transparent, and its 2 s delay ends between the checks at 1.9 s and
    // 2.1 s.
    hint->RoundHint({300, 200}, 2.0f);
    step(1.9);
    EXPECT_EQ(hint->getRing()->getOpacity(), 0);
    EXPECT_EQ(hint->getRing()->getPosition(), Vec2(300, 200));
    step(0.2);
    EXPECT_EQ(hint->getRing()->getOpacity(), 255);
    // The ring is pulsing by now, so its scale is checked against the range of the pulse, with a
    // small margin for float error, and not against one value.
    float s = hint->getRing()->getScaleX();
    EXPECT_GE(s, 0.3f - 1e-4);
    EXPECT_LE(s, 0.8f + 1e-4);
    hint->HideRoundHint();
    EXPECT_EQ(hint->getRing()->getOpacity(), 0);
    EXPECT_EQ(hint->getRing()->getNumberOfRunningActions(), 0u);
    hint->HideRoundHint();  // harmless twice
}

TEST_F(ToolkitTest, HandGlidesFiftyPointsRightOfItsPointsUntilHidden) {
    auto* hint = HintAnimation::create();
    scene->addChild(hint);
    hint->OneWayHintAnimation(0.5f, 100, 100, 400, 300, -1, 2);
    step(0.5);
    EXPECT_EQ(hint->getHand()->getPosition(), Vec2(150, 100));
    step(1.0);  // half way along a two-second glide to (450, 300)
    // The glide starts at (150, 100), so half way is 150 + 300 / 2 = 300 across and 100 + 200 / 2
    // = 200 up. One frame moves the hand 2.5 points across and about 1.7 up, so the margins allow
    // for being one frame off.
    EXPECT_NEAR(hint->getHand()->getPositionX(), 300, 3);
    EXPECT_NEAR(hint->getHand()->getPositionY(), 200, 2);
    step(60);
    EXPECT_GT(hint->getHand()->getNumberOfRunningActions(), 0u);  // -1 glides on
    hint->HideHint();
    EXPECT_EQ(hint->getHand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hint->getHand()->getOpacity(), 0);
}

TEST_F(ToolkitTest, OfSeveralCelebrationRequestsOnlyTheLastPlays) {
    auto* party = ParticleSetup::create();
    scene->addChild(party);
    party->ResetParticle(false, {100, 100}, 1.0f);
    step(0.5);
    party->ResetParticle(false, {300, 400}, 2.0f);
    // This reaches 2.4 s. The first request would have played at 1.0 s, so silence here shows it
    // was dropped; the second is due at 0.5 + 2.0 = 2.5 s.
    step(1.9);
    EXPECT_EQ(effectsOf("particle 1.mp3"), 0u);
    step(0.2);
    EXPECT_EQ(effectsOf("particle 1.mp3"), 1u);
    ASSERT_NE(party->lastToolParticles(), nullptr);
    EXPECT_EQ(party->lastToolParticles()->getPosition(), Vec2(300, 400));

    // With true the given point is ignored: the particles appear at (512, 768), high in the
    // z-order, with the other sound.
    party->ResetParticle(true, {1, 1}, 0.01f);
    step(0.05);
    EXPECT_EQ(effectsOf("particle 2.mp3"), 1u);
    EXPECT_EQ(party->lastPhaseParticles()->getPosition(), Vec2(512, 768));
    EXPECT_EQ(party->lastPhaseParticles()->getLocalZOrder(), 9990);
}

TEST_F(ToolkitTest, CelebrationsThatHavePlayedOutAreRemovedAndFewPlayAtOnce) {
    auto* party = ParticleSetup::create();
    scene->addChild(party);
    for (int i = 0; i < 200; ++i) {  // one every 5 s: each has played out before the next
        // Even rounds ask for the phase celebration and odd ones for the tool celebration, so both
        // kinds must clean up after themselves; the two sound counts together show that no request
        // was lost.
        party->ResetParticle(i % 2 == 0, {300, 400}, 0);
        step(5);
    }
    EXPECT_LE(party->getChildrenCount(), 2u);
    EXPECT_EQ(effectsOf("particle 1.mp3") + effectsOf("particle 2.mp3"), 200u);
    for (int i = 0; i < 200; ++i) {  // a burst every frame: never more than a few at once
        party->ResetParticle(false, {300, 400}, 0);
        step(2.0 / 60);
    }
    EXPECT_LE(party->getChildrenCount(), 8u);
    // Keeping the number down must not cost the newest celebration: the remembered pointer still
    // has to name a child of the party node.
    ASSERT_NE(party->lastToolParticles(), nullptr);
    EXPECT_EQ(party->lastToolParticles()->getParent(), party);
}

TEST_F(ToolkitTest, ACancelledOrLostTouchEndsWhereItLastWas) {
    std::vector<Vec2> ends;
    // Returning true claims the touch, without which its end would not be reported. There is no
    // separate callback for cancellation, so a cancelled touch must arrive through the last one.
    addTouchListener(
        scene, [](Touch*) { return true; }, [](Touch*) {}, [&](Touch* t) { ends.push_back(t->getLocation()); });
    auto* d = Director::getInstance();
    d->queueTouches(TouchPhase::Began, {{0, {10, 10}}});
    step(1.0 / 60);
    d->queueTouches(TouchPhase::Cancelled, {{0, {20, 20}}});
    step(1.0 / 60);
    d->queueTouches(TouchPhase::Began, {{0, {30, 30}}});
    step(1.0 / 60);
    d->queueTouches(TouchPhase::Began, {{0, {40, 40}}});  // the end of the touch at (30, 30) never came
    step(1.0 / 60);
    // The cancelled touch ends at the point its cancellation carried. The lost one ends at (30,
    // 30), its own last point, and not at (40, 40) where the same id came down again; that third
    // touch is still held, so it adds no end.
    EXPECT_EQ(ends, (std::vector<Vec2>{{20, 20}, {30, 30}}));
}

TEST_F(ToolkitTest, RoundTransitionShrinksSwapsAndGrowsWithTouchesOff) {
    auto* next = Scene::create();
    next->addChild(Layer::create());
    // The reference keeps the transition alive after the Director has moved on to the next scene,
    // because its children are looked up once more at the end.
    RefPtr<TransitionRoundFade> t(TransitionRoundFade::create(1.0f, next));
    Director::getInstance()->replaceScene(t.get());
    step(1.0 / 60);
    auto* picture = t->getChildByTag(TransitionRoundFade::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(next->isVisible());
    step(0.25);
    // The picture shrinks from scale 17 to 1 over the first half of the one-second transition, so
    // 0.25 s in it should be near 17 - 8 = 9.
    EXPECT_NEAR(picture->getScaleX(), 17 - 16 * 0.25f / 0.5f, 0.5);
    // Passes the half-way point at 0.5 s, where the old scene is hidden and the new one shown
    // while the transition is still running.
    step(0.26);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(scene->isVisible());
    step(0.5);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(t->getChildByTag(TransitionRoundFade::kPictureTag), nullptr);
}

TEST_F(ToolkitTest, SettingPanelHidesShowsPulsesOnceAndLeadsHome) {
    auto* panel = SettingPanel::create();
    scene->addChild(panel, 100);
    EXPECT_EQ(hostCalls("hideMore"), 1u);
    panel->SettingHide();
    EXPECT_FALSE(panel->menuButton->isVisible());
    panel->SettingShow();
    EXPECT_TRUE(panel->menuButton->isVisible());

    panel->open_setting_penal();
    panel->open_setting_penal();  // already pulsing: unchanged
    EXPECT_EQ(panel->menuButton->getNumberOfRunningActions(), 1u);
    panel->level_finish_action();  // no guard: a second pulse
    EXPECT_EQ(panel->menuButton->getNumberOfRunningActions(), 2u);

    step(0.1);
    // The point lies on the menu button, which must take the tap even while its two pulses are
    // running.
    touchAt(990, 695);
    EXPECT_EQ(events->count("music_resume"), 1u);
    EXPECT_EQ(hostCalls("showMore"), 1u);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1u);
    EXPECT_EQ(effectsOf("Other button.mp3"), 1u);
    // The scene change is not checked until some frames after the tap, while the sound and host
    // calls above are expected at once.
    step(0.15);
    EXPECT_EQ(events->of("scene").back()["name"], "Level_Screen1");
}
