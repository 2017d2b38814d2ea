/*
 * Plays the bedtime scene with simulated touches and checks what comes of them. A test opens a
 * fresh scene, brings it to the wanted point with helpers that replay the real gestures, then
 * reads the scene's own fields and the event log of sounds and animations. The story is one
 * counter, sleepStep: pulling up the blanket takes it from 0 to 2, seven carried kisses to 5, the
 * music toy to 7 and the light cord to 8. The gestures must come in that order, because a touch on
 * a later object is ignored until its step. Logged events add up over a test, so tests that open
 * the scene in a loop reset the director and clear the log between rounds.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "base/Log.h"
#include "input/Listeners.h"
#include "particles/ParticleSystem.h"
#include "phases/phase5/phase5_sleepingView.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonSprite.h"

using namespace vellum;

namespace {

constexpr Vec2 kBlanket{515, 250};
constexpr Vec2 kHeart{139, 436};
constexpr Vec2 kMusicToy{798, 436};
constexpr Vec2 kLightCord{74, 490};
constexpr Vec2 kBall{892, 225};
constexpr Vec2 kNothing{950, 640};
// The index is shared with kissTarget, lipsMark and faceLips: 0 to 2 are on Girl_2, 3 on the dog,
// 4 to 6 on Girl_1. For the paired spots the finger goes 6 further out than the spot: for spot 0
// the lips come to x 348, not 354, which keeps them clear of spot 2 at 394.
constexpr Vec2 kKissSpot[7] = {{354, 433}, {375, 472}, {394, 433}, {507, 478}, {623, 431}, {643, 471}, {663, 432}};
// Where the finger goes to drop a kiss on each spot alone (the lips ride 50 above the finger;
// spots 0 and 2, 4 and 6 are close enough for one kiss to cover both).
constexpr Vec2 kKissFinger[7] = {{348, 383}, {375, 422}, {400, 383}, {507, 428}, {617, 381}, {643, 421}, {669, 382}};
// The dog's thank-you may be any of these lines, so tests count them together through thankYous().
const char* const kThankYous[] = {"HMM LOVING IT .mp3", "AW VERY CUTE .mp3", "THANK YOU .mp3"};

// Fixture whose helpers build on each other: tuckIn and kissOn are made of down, move and up, and
// reach chains them all. They send touches only and let no time pass; tests add frames or seconds
// where an effect needs them.
class Phase5Test : public GameTest {
protected:
    // The single frame lets the scene replacement take effect before the layer is looked up. Each
    // call sets p anew, so pointers taken from an earlier scene must not be used afterwards.
    phase5_sleepingView* open() {
        launch();
        Director::getInstance()->replaceScene(phase5_sleepingView::scene());
        frames(1);
        p = layer<phase5_sleepingView>();
        return p;
    }
    void touch(TouchPhase phase, Vec2 at) { sim->touches({{phase, 0, at}}); }
    void down(Vec2 at) { touch(TouchPhase::Began, at); }
    void move(Vec2 at) { touch(TouchPhase::Moved, at); }
    void up(Vec2 at) { touch(TouchPhase::Ended, at); }
    // Takes step 0 to 2. The height 400 is just past 398, where the blanket counts as tucked in,
    // so the step changes on the move and the release adds nothing.
    void tuckIn() {
        down(kBlanket);
        move({515, 400});
        up({515, 400});
    }
    // Needs step 2, since the heart does not respond before the blanket is up. The kiss lands
    // during the move; the release only ends the carry, giving step 2 again, or step 5 after the
    // seventh kiss.
    void kissOn(int spot) {
        down(kHeart);
        move(kKissFinger[spot]);
        up(kKissFinger[spot]);
    }
    // Plays the bedtime up to `step`; in steps 1, 3, 4 and 6 the finger is still down.
    void reach(int step, int kissesBefore = 0) {
        // The conditions are cumulative: each step replays the gestures of all the steps before
        // it, so their order here must stay that of the story.
        if (step >= 1) down(kBlanket);
        if (step >= 2) {
            move({515, 400});
            up({515, 400});
        }
        // From step 4 on, six spots are kissed first whatever kissesBefore says, leaving spot 6
        // for the seventh kiss below. For earlier steps kissesBefore kisses go to spots 0, 1, 2
        // and so on, which makes sense only from step 2.
        for (int i = 0; i < (step >= 4 ? 6 : kissesBefore); ++i) kissOn(i);
        if (step >= 3) down(kHeart);
        // The seventh kiss lands on this move and gives step 4; lifting the finger then gives step
        // 5.
        if (step >= 4) move(kKissFinger[6]);
        if (step >= 5) up(kKissFinger[6]);
        if (step >= 6) down(kMusicToy);
        if (step >= 7) up(kMusicToy);
        if (step >= 8) {
            down(kLightCord);
            up(kLightCord);
        }
        // A failed ASSERT_EQ returns from this function only, which must therefore be void; the
        // calling test goes on.
        ASSERT_EQ(p->sleepStep, step);
    }
    // Counts logged animation events of one skeleton and operation; an empty name matches every
    // animation.
    size_t anims(const std::string& skeleton, const std::string& op, const std::string& name = "") const {
        size_t n = 0;
        for (auto& e : events->of("anim"))
            if (e["skeleton"] == skeleton && e["op"] == op && (name.empty() || e["name"] == name)) ++n;
        return n;
    }
    size_t thankYous() const {
        size_t n = 0;
        for (const char* line : kThankYous) n += effectsOf(line);
        return n;
    }
    // Tells whether the idle moods are scheduled. They stop while the blanket is held and when the
    // ball is tapped, and tests use this to see whether they came back.
    bool moodsRun() const { return p->isScheduled(&phase5_sleepingView::randomAnimation); }
    Sprite* hand() const { return p->hint->getHand(); }
    Sprite* ring() const { return p->hint->getRing(); }

    phase5_sleepingView* p = nullptr;
};

}  // namespace

TEST_F(Phase5Test, EveryTouchMovesTheBedtimeStepAsTheTransitionTableSays) {
    struct Case {
        TouchPhase touch;
        Vec2 at;
        int before, kissesBefore, after;
    };
    using TP = TouchPhase;
    // Each row brings a fresh scene to `before`, sends one touch and compares the step. In the row
    // with six kisses before, the heart is already held for the seventh, so moving onto spot 6
    // turns 3 into 4; the same carry with no earlier kiss stays at 3.
    const std::vector<Case> cases = {
        {TP::Began, kBlanket, 0, 0, 1},
        {TP::Began, kHeart, 0, 0, 0},  // no kiss before the blanket is up
        {TP::Began, kNothing, 0, 0, 0},
        {TP::Moved, {515, 380}, 1, 0, 1},
        {TP::Moved, {515, 400}, 1, 0, 2},
        {TP::Ended, {515, 380}, 1, 0, 0},
        {TP::Began, kHeart, 2, 0, 3},
        {TP::Began, kBlanket, 2, 0, 2},
        {TP::Began, kBall, 2, 0, 2},
        {TP::Moved, kKissFinger[0], 3, 0, 3},
        {TP::Moved, kKissFinger[6], 3, 6, 4},
        {TP::Ended, kNothing, 3, 0, 2},
        {TP::Ended, kNothing, 4, 0, 5},
        {TP::Began, kLightCord, 5, 0, 5},
        {TP::Began, kMusicToy, 5, 0, 6},
        {TP::Ended, kMusicToy, 6, 0, 7},
        {TP::Began, kMusicToy, 7, 0, 7},
        {TP::Began, kLightCord, 7, 0, 8},
        {TP::Began, kHeart, 8, 0, 8},  // touches are off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.before << " touch " << static_cast<int>(c.touch) << " at "
                                        << c.at.x << "," << c.at.y);
        open();
        reach(c.before, c.kissesBefore);
        touch(c.touch, c.at);
        EXPECT_EQ(p->sleepStep, c.after);
        // The next row needs an untouched scene and an empty log.
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase5Test, TheBlanketPictureFollowsTheFingerUpToTheChinsAndOnlyThenIsTuckedIn) {
    struct Height {
        float y;
        const char* picture;
        int step;
    };
    // The pairs 347/348 and 397/398 fix the two heights where the picture changes. Going back from
    // 397 to 350 keeps picture 2 and step 1, as the finger is still between them.
    const Height heights[] = {
        {347, "phase5_blanket_1.png", 1},
        {348, "phase5_blanket_2.png", 1},
        {397, "phase5_blanket_2.png", 1},
        {350, "phase5_blanket_2.png", 1},
        {398, "phase5_blanket_3.png", 2},
    };
    open();
    Vec2 blanketAt = p->blanket->getPosition();
    down(kBlanket);
    for (const auto& h : heights) {
        SCOPED_TRACE(h.y);
        move({515, h.y});
        EXPECT_EQ(p->blanket->getTextureFile(), h.picture);
        EXPECT_EQ(p->sleepStep, h.step);
        // The voice belongs to the tuck-in, so it is absent for the first four heights and heard
        // once at 398.
        EXPECT_EQ(effectsOf("AW THE BLANKET IS SO COZY.mp3"), h.step == 2 ? 1u : 0u);
    }
    EXPECT_EQ(p->blanket->getPosition(), blanketAt);  // only the picture changes
    move({515, 300});                                  // tucked in: further moves change nothing
    EXPECT_EQ(p->blanket->getTextureFile(), "phase5_blanket_3.png");
    frames(2);
    EXPECT_EQ(hand()->getOpacity(), 0);               // the blanket hand is gone
    EXPECT_EQ(ring()->getPosition(), Vec2(139, 436));  // the ring waits on the heart
    EXPECT_EQ(effectsOf("particle 1.mp3"), 1u);
}

TEST_F(Phase5Test, LettingGoOfTheBlanketEarlyStartsOverFromATouchOnTheBlanket) {
    open();
    down(kBlanket);
    // Holding the blanket stops the moods; letting go early starts them again below.
    EXPECT_FALSE(moodsRun());
    move({515, 380});
    up({515, 380});
    EXPECT_EQ(p->sleepStep, 0);
    EXPECT_EQ(p->blanket->getTextureFile(), "phase5_blanket_2.png");  // stays as it was
    EXPECT_TRUE(moodsRun());
    // A pull that does not start on the blanket does nothing.
    down(kNothing);
    // 420 would be high enough to tuck in, so only the missing start on the blanket keeps the step
    // at 0.
    move({515, 420});
    up({515, 420});
    EXPECT_EQ(p->sleepStep, 0);
    EXPECT_EQ(p->blanket->getTextureFile(), "phase5_blanket_2.png");
    tuckIn();
    EXPECT_EQ(p->sleepStep, 2);
    // One sound for each of the two grabs of the blanket; the touch on nothing made none.
    EXPECT_EQ(effectsOf("Tap Button.mp3"), 2u);
}

TEST_F(Phase5Test, EachKissLandsOnItsFaceLeavesItsLipsMarkThereAndLightsItsHearts) {
    struct Spot {
        size_t hearts;      // heartBurst index: 0 girl2, 1 girl1, 2 dog
        const char* face;   // the skeleton its face lips ride on
    };
    const Spot spots[7] = {{0, "Girl_2.json"}, {0, "Girl_2.json"}, {0, "Girl_2.json"}, {2, "dog.json"},
                           {1, "Girl_1.json"}, {1, "Girl_1.json"}, {1, "Girl_1.json"}};
    open();
    for (Sprite* m : p->lipsMark) EXPECT_FALSE(m->isVisible());
    tuckIn();
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        kissOn(static_cast<int>(i));
        EXPECT_EQ(p->kissCount, static_cast<int>(i) + 1);
        EXPECT_EQ(effectsOf("Kiss.mp3"), i + 1);
        EXPECT_FALSE(p->kissTarget[i]->isVisible());
        // A full turn of 360 marks a spot as kissed, while a free one stands at 0.
        EXPECT_EQ(p->kissTarget[i]->getRotation(), 360);
        EXPECT_EQ(p->kissTarget[i]->getPosition(), kKissSpot[i]);
        // The mark stands on the spot it was given, on its face below the lips that follow the face.
        Sprite* mark = p->lipsMark[i];
        EXPECT_TRUE(mark->isVisible());
        EXPECT_TRUE(p->faceLips[i]->isVisible());
        auto* face = static_cast<SkeletonAnimation*>(p->faceLips[i]->getParent());
        EXPECT_EQ(face->getJsonFile(), spots[i].face);
        ASSERT_EQ(mark->getParent(), face);
        // The mark is a child of the face, so its position is in the face's space and must be
        // converted before it is compared with a spot on screen.
        EXPECT_LT((face->convertToWorldSpace(mark->getPosition()) - kKissSpot[i]).length(), 0.01f);
        // The mark's scale undoes that of its face: on a face scaled 0.5 it would have to be 2 to
        // show at its normal size.
        EXPECT_NEAR(mark->getScaleX() * face->getScaleX(), 1.0f, 1e-5);
        const auto& onFace = face->getChildren();
        // Gives a node's place among the face's children. With equal z order an earlier child is
        // drawn first, so the mark must come before all the lips of that face, not just its own.
        auto at = [&](Node* n) { return std::find(onFace.begin(), onFace.end(), n) - onFace.begin(); };
        for (SkeletonSprite* lips : p->faceLips)
            if (lips->getParent() == face) {
                EXPECT_LT(at(mark), at(lips)) << "the mark is drawn over moving lips";
            }
        Vec2 onScreen = face->convertToWorldSpace(p->faceLips[i]->getPosition());
        // The lips move with the animated face, so they are only required to be within 25 of the
        // spot, unlike the mark, which must match it to 0.01.
        EXPECT_LT((onScreen - kKissSpot[i]).length(), 25.0f) << onScreen.x << "," << onScreen.y;
        EXPECT_TRUE(p->heartBurst[spots[i].hearts]->isVisible());
        seconds(0.6);
    }
    EXPECT_EQ(p->sleepStep, 5);
    EXPECT_EQ(effectsOf("dog happy.mp3"), 1u);
    EXPECT_EQ(anims("dog.json", "add", "Happy_EB"), 1u);
    EXPECT_EQ(thankYous(), 1u);  // the dog's thank-you, 0.5 s after its kiss
    EXPECT_EQ(p->dogKissState, 2);
    // With the 0.6 s at the end of the loop this is 3.7 s after the seventh kiss, when marks, lips
    // and hearts must all be hidden.
    seconds(3.1);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_FALSE(p->lipsMark[i]->isVisible()) << i;
        EXPECT_FALSE(p->faceLips[i]->isVisible()) << i;
    }
    for (auto* h : p->heartBurst) EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(ring()->getPosition(), kMusicToy);
}

TEST_F(Phase5Test, TheDogsThankYouComesHalfASecondAfterItsKiss) {
    open();
    tuckIn();
    kissOn(3);
    EXPECT_EQ(effectsOf("dog happy.mp3"), 1u);
    // 0.45 s and then 0.55 s after the kiss enclose the half second from both sides.
    seconds(0.45);
    EXPECT_EQ(thankYous(), 0u);
    seconds(0.1);
    EXPECT_EQ(thankYous(), 1u);
    kissOn(0);
    seconds(1);
    EXPECT_EQ(effectsOf("dog happy.mp3"), 1u);
    EXPECT_EQ(thankYous(), 1u);
}

TEST_F(Phase5Test, AGirlDancesAtTheKissOnHerDanceSpotWhicheverKissThatIs) {
    struct Order {
        std::vector<int> spots;
        const char* girl;
        const char* laugh;
        size_t dancesAt;  // index into spots
    };
    // The dance spot is 2 for Girl_2 and 5 for Girl_1. The first order kisses it at once, so later
    // kisses must not start a second dance; the second keeps it for last, so the first two kisses
    // must start none.
    const std::vector<Order> orders = {
        {{2, 0, 1}, "Girl_2.json", "baby 1 long laugh.mp3", 0},
        {{4, 6, 5}, "Girl_1.json", "baby 2 long laugh.mp3", 2},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.girl);
        open();
        tuckIn();
        for (size_t k = 0; k < o.spots.size(); ++k) {
            SCOPED_TRACE(k);
            kissOn(o.spots[k]);
            // Counts since the scene was opened: 0 before the dance spot is kissed, and 1 from
            // then on.
            size_t dances = k >= o.dancesAt ? 1 : 0;
            EXPECT_EQ(anims(o.girl, "add", "Normal_dancing_EB"), dances);
            EXPECT_EQ(anims(o.girl, "add", "Ideal_happy_EB"), dances);
            EXPECT_EQ(effectsOf(o.laugh), dances);
            if (k == o.dancesAt) {
                EXPECT_TRUE(moodsRun());
            }
            seconds(0.5);
        }
        Director::getInstance()->reset();
        events->clear();
    }
}

TEST_F(Phase5Test, TheHandShowsTheWayToAFaceOnlyUntilTheFirstKissLands) {
    open();
    tuckIn();
    down(kHeart);
    frames(2);
    EXPECT_EQ(hand()->getOpacity(), 255);
    EXPECT_GT(hand()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ring()->getOpacity(), 0);  // the ring leaves the heart while a kiss is carried
    up(kNothing);                        // dropped on nothing: no kiss yet
    EXPECT_EQ(hand()->getOpacity(), 0);
    down(kHeart);
    frames(2);
    EXPECT_EQ(hand()->getOpacity(), 255);
    move(kKissFinger[0]);
    // The hint is done as soon as the kiss lands, while the finger is still down.
    EXPECT_TRUE(p->kissHintDone);
    EXPECT_EQ(hand()->getOpacity(), 0);
    up(kKissFinger[0]);
    seconds(0.1);
    EXPECT_EQ(ring()->getPosition(), kHeart);
    // Picking up a second kiss must not bring the hand back.
    down(kHeart);
    frames(2);
    EXPECT_EQ(hand()->getOpacity(), 0);
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

// A kiss touching two free spots of one face lands on the first of them only, and lands nowhere
// else while the finger goes on; the next kiss takes the other spot.
TEST_F(Phase5Test, OneKissLandsOnceOnTheFirstFreeSpotItTouches) {
    open();
    tuckIn();
    // With the lips 50 above the finger they are at (374, 433), 20 from spot 0 at x 354 and 20
    // from spot 2 at x 394.
    const Vec2 betweenCheeks{374, 383};  // the lips cover spots 0 and 2 of girl2's face
    down(kHeart);
    move(betweenCheeks);
    EXPECT_EQ(p->kissCount, 1);
    EXPECT_EQ(effectsOf("Kiss.mp3"), 1u);
    EXPECT_EQ(p->kissTarget[0]->getRotation(), 360);
    EXPECT_EQ(p->kissTarget[2]->getRotation(), 0);
    EXPECT_EQ(anims("Girl_2.json", "add", "Normal_dancing_EB"), 0u);  // her dance spot is 2
    // The lips still touch free spot 2 here and spot 4 after the next move, yet this carry has
    // already spent its kiss.
    move(betweenCheeks + Vec2{0, 1});
    move(kKissFinger[4]);
    up(kKissFinger[4]);
    EXPECT_EQ(p->kissCount, 1);
    EXPECT_EQ(p->kissTarget[4]->getRotation(), 0);
    kissOn(2);
    EXPECT_EQ(p->kissCount, 2);
    EXPECT_EQ(p->kissTarget[2]->getRotation(), 360);
    EXPECT_EQ(anims("Girl_2.json", "add", "Normal_dancing_EB"), 1u);
}

TEST_F(Phase5Test, AKissDroppedOnNothingOrOnAKissedFaceGoesBackToTheHeart) {
    // Three ways to miss: empty room, a spot kissed before, and a place beside the heart the kiss
    // came from.
    const Vec2 drops[] = {kNothing, kKissFinger[0], {139, 400}};
    for (Vec2 drop : drops) {
        SCOPED_TRACE(testing::Message() << drop.x << "," << drop.y);
        open();
        tuckIn();
        kissOn(0);
        down(kHeart);
        for (size_t i = 1; i < 7; ++i) EXPECT_TRUE(p->kissTarget[i]->isVisible());
        EXPECT_FALSE(p->kissTarget[0]->isVisible());  // kissed already
        move(drop);
        EXPECT_FALSE(phase5_setting->menuButton->isVisible());  // hidden while a kiss is carried
        up(drop);
        EXPECT_EQ(p->sleepStep, 2);
        EXPECT_EQ(p->kissCount, 1);
        EXPECT_EQ(effectsOf("Kiss.mp3"), 1u);
        EXPECT_FALSE(p->kiss->isVisible());
        // Besides being hidden, the kiss is parked far outside the room.
        EXPECT_EQ(p->kiss->getPosition(), Vec2(100000, 100000));
        for (Sprite* t : p->kissTarget) EXPECT_FALSE(t->isVisible());
        EXPECT_TRUE(phase5_setting->menuButton->isVisible());
        seconds(0.1);
        EXPECT_EQ(ring()->getPosition(), kHeart);
        EXPECT_EQ(ring()->getOpacity(), 255);
        Director::getInstance()->reset();
        events->clear();
    }
}

// A kiss after the first 5 s of the scene still gets its hearts, and so does every later kiss.
TEST_F(Phase5Test, HeartsFlowForFiveSecondsAfterEveryKiss) {
    open();
    // Longer than the 5 s a burst lasts, so hearts that had simply been running since the scene
    // opened would be over by now.
    seconds(6);
    tuckIn();
    ParticleSystem* hearts = p->heartBurst[0];
    // Both spots belong to Girl_2 and share one burst. It flows at 4.5 s and has ended by 5.5 s,
    // so the second kiss has to restart a stopped one.
    for (int spot : {0, 1}) {
        SCOPED_TRACE(spot);
        kissOn(spot);
        seconds(4.5);
        EXPECT_TRUE(hearts->isActive());
        EXPECT_GT(hearts->getParticleCount(), 0u);
        seconds(1.0);
        EXPECT_FALSE(hearts->isActive());
    }
}

TEST_F(Phase5Test, TheBallBouncesOnceAtATimeAndLeavesTheStepAlone) {
    open();
    tap(kBall.x, kBall.y);
    EXPECT_EQ(p->sleepStep, 0);
    EXPECT_FALSE(moodsRun());
    EXPECT_FALSE(p->ballShadow->isVisible());
    EXPECT_EQ(anims("dog.json", "add", "Left"), 1u);
    seconds(0.5);
    Vec2 inTheAir = p->ball->getPosition();
    EXPECT_GT(inTheAir.y, 225);
    // The tap follows the ball to where it is now; on its resting place it would miss and prove
    // nothing about the bounce.
    tap(inTheAir.x, inTheAir.y);  // while it bounces: nothing
    EXPECT_EQ(anims("dog.json", "add", "Left"), 1u);
    // Now 1.1 s after the first tap: the ball is back in place and has sounded once.
    seconds(0.6);
    EXPECT_EQ(effectsOf("BALL BOUNCE.mp3"), 1u);
    EXPECT_EQ(p->ball->getPosition(), Vec2(892, 225));
    EXPECT_TRUE(p->ballShadow->isVisible());
    // Longer than the 3 s between moods, so a schedule that was merely late would show.
    seconds(3.5);
    EXPECT_FALSE(moodsRun());  // until a later step schedules them again
    tap(kBall.x, kBall.y);
    seconds(1.2);
    EXPECT_EQ(effectsOf("BALL BOUNCE.mp3"), 2u);
    EXPECT_EQ(p->sleepStep, 0);
}

TEST_F(Phase5Test, AfterTheLightTouchesDoNothingAndEverybodySleeps) {
    open();
    reach(7);
    unsigned switchVoice = p->switchVoiceId;
    // Zero would mean that no voice had started, and the comparison with the stopped sound's id
    // below would be meaningless.
    ASSERT_NE(switchVoice, 0u);
    down(kLightCord);
    up(kLightCord);
    EXPECT_EQ(effectsOf("light off.mp3"), 1u);
    EXPECT_FALSE(p->touchListener->isEnabled());
    EXPECT_TRUE(p->darkness->isVisible());
    for (auto* z : p->sleepingZ) EXPECT_TRUE(z->isVisible());
    for (const char* s : {"Girl_1.json", "dog.json", "Girl_2.json"}) EXPECT_EQ(anims(s, "add", "Sleeping"), 1u) << s;
    tap(kBall.x, kBall.y);
    tap(kHeart.x, kHeart.y);
    // A tap that got through would have started the ball's bounce, so no running action shows it
    // was ignored.
    EXPECT_EQ(p->ball->getNumberOfRunningActions(), 0u);
    seconds(1.0);
    auto stops = events->of("effect_stop");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back()["id"], switchVoice);  // the good night cuts the switch voice
    EXPECT_EQ(effectsOf("HAVE SWEET DREAMS .mp3"), 1u);
    // Asleep once they have looked at the light (1.6 s), whatever the kisses left queued.
    seconds(1.0);
    for (SkeletonAnimation* c : {p->girl1, p->dog, p->girl2}) {
        // The characters' looks are read from track 1, as the animation playing now and not one
        // still queued.
        const skel::TrackEntry* playing = c->state()->current(1);
        ASSERT_NE(playing, nullptr);
        EXPECT_EQ(playing->animation->name(), "Sleeping") << c->getJsonFile();
    }
    seconds(8.1);  // 10 s after the switch
    EXPECT_EQ(effectsOf("Snoring.mp3"), 2u);
    EXPECT_EQ(effectsOf("particle 2.mp3"), 1u);
    seconds(10);
    // Ten seconds later the count is still 2, so the snoring is not started again and again.
    EXPECT_EQ(effectsOf("Snoring.mp3"), 2u);
    EXPECT_GT(phase5_setting->menuButton->getNumberOfRunningActions(), 0u);  // the home button pulses
    EXPECT_EQ(effectsOf("BALL BOUNCE.mp3"), 0u);
    EXPECT_EQ(p->sleepStep, 8);
    EXPECT_FALSE(moodsRun());
}

TEST_F(Phase5Test, TheSleepMusicLoopsUntilTheSceneIsLeftAndTheBackgroundMusicComesBack) {
    open();
    seconds(3.5);  // after the opening voice, which stops every effect
    reach(6);
    EXPECT_EQ(events->of("music_pause").size(), 1u);
    // Stays null unless the log holds the sound, which the assertion after the loop relies on.
    nlohmann::json sleepMusic;
    for (auto& e : events->of("effect"))
        if (e["file"] == "sleep music.mp3") sleepMusic = e;
    ASSERT_FALSE(sleepMusic.is_null());
    EXPECT_EQ(sleepMusic["loop"], true);
    // Taken as a starting count because the opening voice has already stopped all effects; what
    // matters is that nothing adds to it until the scene is left.
    size_t stopsAll = events->count("effects_stop_all");
    up(kMusicToy);
    down(kLightCord);
    up(kLightCord);
    seconds(15);
    // The sleep music may not be stopped by its own id either, though other effects may.
    for (auto& s : events->of("effect_stop")) EXPECT_NE(s["id"], sleepMusic["id"]);
    EXPECT_EQ(events->count("effects_stop_all"), stopsAll);
    EXPECT_TRUE(events->of("music_resume").empty());
    tap(990, 695);  // home
    EXPECT_EQ(events->count("effects_stop_all"), stopsAll + 1);
    EXPECT_EQ(events->of("music_resume").size(), 1u);
    ASSERT_TRUE(runUntilScene("Level_Screen1", 1));
}

TEST_F(Phase5Test, ARoomWithSwingingPicturesMoodsEveryThreeSecondsAndHeartsAboveTheNight) {
    open();
    EXPECT_EQ(p->pillowLeft->getRotation(), 365);
    // 365 degrees must look the same as 5, so a second sprite with the same picture, place and
    // scale is turned by 5 and the two boxes are compared, with a small allowance for rounding.
    auto* fiveDegrees = Sprite::create("phase5_pillow_girl_character.png");
    fiveDegrees->setPosition(392, 452);
    fiveDegrees->setScale(0.9f);
    fiveDegrees->setRotation(5);
    Rect a = p->pillowLeft->boundingBox(), b = fiveDegrees->boundingBox();
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-3);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-3);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-3);
    EXPECT_EQ(p->pillowRight->getRotation(), -5);
    EXPECT_TRUE(p->pillowRight->isFlippedX());
    // Anchored at the middle of its top edge, the picture turns about that point as if hung there.
    EXPECT_EQ(p->frame->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_EQ(p->bedTimeLabel->getString(), "It\u2019s BedTime..!!");
    // The hearts lie above the whole room, the darkness included.
    for (auto* h : p->heartBurst) EXPECT_EQ(h->getLocalZOrder(), 1);
    for (Node* c : p->getChildren()) {
        // The hint, the particles and the settings panel are layers of their own and are left out;
        // all other children but the hearts must stay at 0 for the hearts at 1 to be above them.
        bool overlay = c == p->hint || c == phase5_particle || c == phase5_setting;
        bool hearts = false;
        for (auto* h : p->heartBurst) hearts = hearts || c == h;
        if (!overlay && !hearts) {
            EXPECT_EQ(c->getLocalZOrder(), 0);
        }
    }
    // girl2 changes her look at once every 3 s; girl1 and the dog only queue theirs.
    seconds(9.05);
    EXPECT_EQ(anims("Girl_2.json", "clear"), 3u);
    EXPECT_EQ(anims("Girl_2.json", "add"), 3u);
    EXPECT_EQ(anims("Girl_1.json", "clear"), 0u);
    EXPECT_EQ(anims("Girl_1.json", "add"), 3u);
    EXPECT_EQ(anims("dog.json", "add"), 3u);
    EXPECT_EQ(effectsOf("TIME TO SLEEP NOW .mp3"), 1u);
    sim->key(KeyCode::Back);  // does nothing here
    frames(2);
    EXPECT_EQ(sceneName(), "phase5_sleepingView");
}

TEST_F(Phase5Test, AFingerTakenAwayByTheSystemLetsGoOfTheKiss) {
    open();
    tuckIn();
    down(kHeart);
    move({300, 300});
    // A cancelled touch must end the carry just as a release does, or the kiss would stay out and
    // the menu button hidden.
    touch(TouchPhase::Cancelled, {300, 300});
    EXPECT_EQ(p->sleepStep, 2);
    EXPECT_FALSE(p->kiss->isVisible());
    EXPECT_TRUE(phase5_setting->menuButton->isVisible());
}

TEST_F(Phase5Test, AWholeBedtimeFindsEveryPictureSoundAnimationAndBone) {
    std::vector<std::string> errors;
    // Error lines are collected and reported at the end, so one run shows them all.
    log::setSink([&](LogLevel level, std::string_view text) {
        // The store's file is shared by every test program running on the machine; not ours to judge.
        if (level == LogLevel::Error && !text.starts_with("settings store")) errors.emplace_back(text);
    });
    open();
    seconds(3.5);
    reach(8);
    // Long enough for the sounds and animations that follow the light to play and be looked up.
    seconds(14);
    tap(990, 695);
    runUntilScene("Level_Screen1", 1);
    // The sink refers to the local list of errors, so it must be removed before the test returns.
    log::setSink(nullptr);
    for (auto& m : events->of("missing_asset")) ADD_FAILURE() << "missing " << m["file"];
    for (auto& e : errors) ADD_FAILURE() << e;
}
