#include <string>
#include <vector>

#include "GameTest.h"
#include "input/Listeners.h"
#include "phases/phase4/P4_Star_Puzzel.h"
#include "phases/phase4/Phase4Tables.h"
#include "scene/DrawNode.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "screens/SettingPanel.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/HintAnimation.h"

using namespace vellum;

namespace {

class Phase4Test : public GameTest {
protected:
    // Opens the phase with the given pattern: the random source is seeded so that the pattern
    // choice, the phase's first random number, gives it.
    P4_Star_Puzzel* open(int pattern) {
        launch();
        for (uint32_t s = 1;; ++s) {
            random::seed(s);
            if (static_cast<int>(random::next32() % 5) == pattern - 1) {
                random::seed(s);
                break;
            }
        }
        Director::getInstance()->replaceScene(P4_Star_Puzzel::scene());
        frames(1);
        p = layer<P4_Star_Puzzel>();
        return p;
    }
    // Opens the phase again in a fresh game, for the next row of a table.
    void reopen(int pattern) {
        if (app) {
            Director::getInstance()->reset();
            events->clear();
        }
        open(pattern);
    }
    Vec2 star(int k) const { return p->starPoint[static_cast<size_t>(k)]; }
    void down(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Began, id, at}}); }
    void move(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Moved, id, at}}); }
    void up(Vec2 at, int id = 0) { sim->touches({{TouchPhase::Ended, id, at}}); }
    // One stroke: down on the current star, one move onto each given point, then up.
    void stroke(const std::vector<Vec2>& points) {
        down(star(no_lines - 1));
        for (Vec2 q : points) move(q);
        up(points.empty() ? star(no_lines - 1) : points.back());
    }
    DrawNode* segmentNode(int i) const { return dynamic_cast<DrawNode*>(p->getChildByTag(1000 + i)); }
    int segmentNodes() const {
        int n = 0;
        for (Node* c : p->getChildren())
            if (c->getTag() >= 1000 && c->getTag() < 2000 && dynamic_cast<DrawNode*>(c)) ++n;
        return n;
    }
    size_t girlAnims(const std::string& op, const std::string& name = "") const {
        size_t n = 0;
        for (auto& e : events->of("anim"))
            if (e["skeleton"] == "Girl_2.json" && e["op"] == op && (name.empty() || e["name"] == name)) ++n;
        return n;
    }
    size_t reactions() const { return girlAnims("set", "Look_arround_Left_Normal_EB"); }
    bool complete() const { return no_lines == p->starCount; }

    P4_Star_Puzzel* p = nullptr;
};

}  // namespace

TEST_F(Phase4Test, SetUpPlaysTheVoicesShowsTheHintAndTwinklesWhileTheBackKeyDoesNothing) {
    open(2);
    EXPECT_EQ(no_lines, 1);
    EXPECT_FALSE(p->drawing);
    seconds(0.55);
    EXPECT_EQ(effectsOf("TIME TO DO SOME ACTIVITY.mp3"), 1u);
    seconds(2.5);
    EXPECT_EQ(effectsOf("CONNECT THE STARS.mp3"), 1u);
    // The hand glides along the first segment, 50 right of and 50 below the stars.
    Sprite* hand = P4_hint->getHand();
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(P4_hint->getTag(), 5594);
    EXPECT_GT(hand->getPositionY(), std::min(star(0).y, star(1).y) - 50 - 1);
    EXPECT_LT(hand->getPositionY(), std::max(star(0).y, star(1).y) - 50 + 1);
    // One sky star grows to full size in the 2 s after the first twinkle at 4 s.
    seconds(2.95);
    float largest = 0;
    for (Sprite* s : p->twinkleStar) largest = std::max(largest, s->getScaleX());
    EXPECT_GT(largest, 0.95f);
    sim->key(KeyCode::Back);
    frames(2);
    EXPECT_EQ(sceneName(), "P4_Star_Puzzel");
}

TEST_F(Phase4Test, EachPatternHasItsStarsAndClosesOnItsFirstStarAfterOneSegmentPerStar) {
    const int kCounts[6] = {0, 17, 14, 8, 15, 21};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        reopen(n);
        ASSERT_EQ(p->patternNumber, n);
        ASSERT_EQ(p->starCount, kCounts[n]);
        EXPECT_EQ(star(0), star(p->starCount - 1));
        ASSERT_EQ(p->starMarker.size(), static_cast<size_t>(kCounts[n]));
        for (int k = 0; k < p->starCount; ++k) EXPECT_EQ(p->starMarker[static_cast<size_t>(k)]->getPosition(), star(k));
        EXPECT_EQ(p->patternPicture->getTextureFile(), "P4_Star" + std::to_string(n) + ".png");
        EXPECT_EQ(p->shapePicture->getTextureFile(), "P4_Shape" + std::to_string(n) + ".png");
        std::vector<Vec2> path(p->starPoint.begin() + 1, p->starPoint.end() - 1);
        stroke(path);
        EXPECT_EQ(no_lines, p->starCount - 1);
        EXPECT_EQ(segmentNodes(), p->starCount - 2);
        EXPECT_FALSE(complete());
        stroke({star(0)});
        EXPECT_TRUE(complete());
        EXPECT_EQ(segmentNodes(), 0);  // the segments give way to the shape
        EXPECT_EQ(p->nextSegmentTag, 1000 + p->starCount - 1);
        seconds(1.1);
        EXPECT_EQ(p->shapePicture->getOpacity(), 255);
        EXPECT_EQ(p->patternPicture->getOpacity(), 0);
        EXPECT_EQ(effectsOf("particle 2.mp3"), 1u);
    }
}

TEST_F(Phase4Test, TheHitSquareReachesTwentyPointsFromTheStarEdgesIncluded) {
    struct Case {
        Vec2 offset;
        bool hits;
    };
    const Case cases[] = {
        {{20, 0}, true},   {{-20, 0}, true},  {{0, 20}, true},   {{0, -20}, true}, {{20, -20}, true},
        {{21, 0}, false},  {{-21, 0}, false}, {{0, 21}, false},  {{0, -21}, false}, {{20, 21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        reopen(3);
        // Starting a stroke.
        down(star(0) + c.offset);
        EXPECT_EQ(p->drawing, c.hits);
        EXPECT_EQ(p->rubberBand->segmentCount(), c.hits ? 1u : 0u);
        move(star(0) + c.offset);
        EXPECT_EQ(p->rubberBand->segmentCount(), c.hits ? 1u : 0u);
        up(star(0) + c.offset);
        // Reaching the next star.
        down(star(0));
        move(star(1) + c.offset);
        EXPECT_EQ(no_lines, c.hits ? 2 : 1);
        EXPECT_EQ(segmentNodes(), c.hits ? 1 : 0);
        up(star(1) + c.offset);
    }
}

TEST_F(Phase4Test, OneStrokeThroughSeveralStarsFixesEachSegmentBetweenTheStarPoints) {
    open(1);
    down(star(0));
    EXPECT_EQ(P4_hint->getHand()->getOpacity(), 0);  // the hint goes at the first stroke
    move({560, 560});
    ASSERT_EQ(p->rubberBand->segmentCount(), 1u);
    EXPECT_EQ(p->rubberBand->segments()[0].to, Vec2(560, 560));
    EXPECT_FALSE(P4_setting->menuButton->isVisible());  // hidden while drawing
    const Vec2 offsets[3] = {{15, -12}, {-14, 16}, {19, 19}};
    for (int k = 1; k <= 3; ++k) move(star(k) + offsets[k - 1]);
    EXPECT_EQ(no_lines, 4);
    ASSERT_EQ(segmentNodes(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DrawNode* s = segmentNode(i);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->segmentCount(), 1u);
        EXPECT_EQ(s->segments()[0].from, star(i));
        EXPECT_EQ(s->segments()[0].to, star(i + 1));
        EXPECT_EQ(s->segments()[0].radius, 10);
        EXPECT_EQ(s->getLocalZOrder(), 2);
    }
    for (int k = 0; k <= 3; ++k) EXPECT_GT(p->starMarker[static_cast<size_t>(k)]->getNumberOfRunningActions(), 0u) << k;
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);  // cleared at the star just reached
    seconds(0.1);
    EXPECT_EQ(effectsOf("particle 1.mp3"), 1u);  // the three requests in quick succession play once
    // Lifting keeps the segments; the next stroke must begin on the last star reached.
    up(star(3));
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
    EXPECT_TRUE(P4_setting->menuButton->isVisible());
    down(star(0));
    move(star(4));
    EXPECT_EQ(no_lines, 4);
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
    up(star(4));
    down(star(3));
    move(star(4));
    EXPECT_EQ(no_lines, 5);
    EXPECT_EQ(segmentNodes(), 4);
}

TEST_F(Phase4Test, MovesThatJumpAcrossTheScreenFixOnlyTheNextStarWhereTheyLand) {
    open(1);
    down(star(0));
    move({1000, 10});   // across the screen in one event
    move(star(2));      // the star after the next one: nothing
    move({-5000, 99999});
    EXPECT_EQ(no_lines, 1);
    EXPECT_EQ(segmentNodes(), 0);
    ASSERT_EQ(p->rubberBand->segmentCount(), 1u);
    EXPECT_EQ(p->rubberBand->segments()[0].from, star(0));
    move(star(1));      // one jump onto the next star fixes that one segment
    EXPECT_EQ(no_lines, 2);
    move(star(5));
    EXPECT_EQ(no_lines, 2);
    EXPECT_EQ(segmentNodes(), 1);
}

TEST_F(Phase4Test, TheGirlReactsToAReachedStarAtMostOnceInThreeSeconds) {
    open(5);
    down(star(0));
    move(star(1));
    EXPECT_EQ(reactions(), 1u);
    EXPECT_TRUE(p->expressionLock);
    seconds(1);
    move(star(2));
    EXPECT_EQ(reactions(), 1u);
    seconds(2.1);
    EXPECT_FALSE(p->expressionLock);
    move(star(3));
    EXPECT_EQ(reactions(), 2u);
    EXPECT_EQ(girlAnims("add", "Ideal_Normal"), 2u);  // each reaction goes back to the idle loop
}

TEST_F(Phase4Test, ThirtySecondsWithoutATouchMakeTheGirlSadAndAnyTouchBringsTheMoodsBack) {
    open(2);
    seconds(20);
    tap(100, 100);  // draws nothing, yet re-arms the sad timer
    seconds(29.9);
    EXPECT_FALSE(p->sadShown);
    size_t addsBefore = girlAnims("add");
    seconds(0.2);
    ASSERT_TRUE(p->sadShown);
    EXPECT_FALSE(p->isScheduled(&P4_Star_Puzzel::Rand_Expression));
    auto anims = events->of("anim");
    ASSERT_EQ(girlAnims("add") - addsBefore, 28u);
    EXPECT_EQ(anims.back()["name"], "Ideal_Sad");
    EXPECT_EQ(anims.back()["loop"], true);
    EXPECT_EQ(anims[anims.size() - 2]["name"], "Look_arround_Down_Sad_EB");
    EXPECT_EQ(anims[anims.size() - 2]["loop"], true);
    EXPECT_EQ(anims[anims.size() - 3]["loop"], false);
    // Sad moods stop: nothing new for a while.
    seconds(10);
    size_t clears = girlAnims("clear");
    tap(100, 100);
    EXPECT_FALSE(p->sadShown);
    frames(2);
    EXPECT_EQ(girlAnims("clear"), clears + 1);  // a random mood 0.01 s after the touch
    seconds(7.1);
    EXPECT_EQ(girlAnims("clear"), clears + 2);  // then every 7 s
    seconds(23);
    EXPECT_TRUE(p->sadShown);  // and sad again 30 s after that touch
}

TEST_F(Phase4Test, AfterCompletionNoTouchCountsAndSevenSecondsLaterTheHomeButtonPulses) {
    open(3);
    std::vector<Vec2> path(p->starPoint.begin() + 1, p->starPoint.end());
    stroke(path);
    ASSERT_TRUE(complete());
    EXPECT_FALSE(p->touchListener->isEnabled());
    EXPECT_EQ(girlAnims("set", "Clapping_Happy"), 1u);
    EXPECT_FALSE(p->isScheduled(&P4_Star_Puzzel::sad_expression));
    EXPECT_TRUE(p->isScheduled(&P4_Star_Puzzel::Rand_Expression));
    size_t compliments = 0;
    for (const char* line : {"WOW THAT'S PERFCT.mp3", "YOU ARE GENIUS .mp3", "YOU ARE VERY CLEVER .mp3",
                             "AHA THAT'S INTELLIGENT .mp3", "PERFECT .mp3"})
        compliments += effectsOf(line);
    EXPECT_EQ(compliments, 1u);
    seconds(2.1);
    EXPECT_EQ(effectsOf("CLAP.mp3"), 4u);
    // Touches: on the first star, a whole stroke, a tap.
    size_t effects = events->count("effect");
    down(star(0));
    move(star(1));
    up(star(1));
    tap(star(0).x, star(0).y);
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
    EXPECT_EQ(segmentNodes(), 0);
    EXPECT_TRUE(complete());
    EXPECT_EQ(events->count("effect"), effects);
    EXPECT_EQ(P4_setting->menuButton->getNumberOfRunningActions(), 0u);
    seconds(5);
    EXPECT_GT(P4_setting->menuButton->getNumberOfRunningActions(), 0u);
    seconds(30);
    EXPECT_FALSE(p->sadShown);  // the sad timer is off for good
}

// Once a stroke is on, every finger draws: a second finger over the next star reaches it, and
// any finger lifted (or taken away by the system) ends the stroke.
TEST_F(Phase4Test, EveryFingerDrawsAndAnyLiftOrCancelEndsTheStroke) {
    open(4);
    down({900, 700}, 1);
    move(star(1), 1);  // no stroke yet: nothing
    EXPECT_EQ(no_lines, 1);
    down(star(0), 0);
    move(star(1), 1);
    EXPECT_EQ(no_lines, 2);
    move({300, 300}, 0);
    EXPECT_EQ(p->rubberBand->segmentCount(), 1u);
    up({300, 300}, 0);
    EXPECT_FALSE(p->drawing);
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
    move(star(2), 1);  // the other finger, still down, draws no more
    EXPECT_EQ(no_lines, 2);
    up(star(2), 1);

    down(star(1), 0);
    move({300, 300}, 0);
    sim->touches({{TouchPhase::Cancelled, 0, {300, 300}}});
    EXPECT_FALSE(p->drawing);
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
    down({100, 100});
    move(star(2));
    EXPECT_EQ(no_lines, 2);
    EXPECT_EQ(p->rubberBand->segmentCount(), 0u);
}

TEST_F(Phase4Test, EveryAnimationThePhaseNamesIsInTheGirlsSkeleton) {
    open(1);
    std::vector<std::string> names = {"Ideal_Normal", "Look_arround_Left_Normal_EB", "Clapping_Happy"};
    for (const auto& mood : phase4::kMoods) names.insert(names.end(), mood.animations.begin(), mood.animations.end());
    for (const auto* runs : {&phase4::kSadQueue, &phase4::kFinaleDance})
        for (const auto& run : *runs) names.push_back(run.name);
    for (const auto& name : names) EXPECT_TRUE(p->girl->setAnimation(2, name, false)) << name;
}
