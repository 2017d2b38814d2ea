/*
 * Checks when the scheduler runs node call-backs, counted in simulated frames of 1/60 second.
 * Ticker notes the director's frame number at each call, so a test schedules, steps with frames()
 * and compares exact numbers. The later tests cover changes made inside a call-back, pausing,
 * nodes outside the scene and removal.
 */
#include <vector>

#include "support/EngineTest.h"

using namespace vellum;

namespace {

class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { fires.push_back(director()->frames()); }
    void once(float) { onceAt.push_back(director()->frames()); }
    std::vector<uint64_t> fires, onceAt;

private:
    static Director* director() { return Director::getInstance(); }
};

using SchedulerTest = EngineTest;

}  // namespace

TEST_F(SchedulerTest, IntervalCallbackFirstRunsOneIntervalAfterScheduling) {
    auto* t = Ticker::create();
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.5f);
    t->scheduleOnce(&Ticker::once, 1.0f);
    frames(90);
    EXPECT_EQ(t->fires, (std::vector<uint64_t>{30, 60, 90}));  // scheduled before frame 1
    EXPECT_EQ(t->onceAt, (std::vector<uint64_t>{60}));
}

TEST_F(SchedulerTest, ReschedulingUpdatesTheIntervalOnlyAndScheduleOnceReArms) {
    auto* t = Ticker::create();
    scene->addChild(t);
    t->schedule(&Ticker::tick, 1.0f);
    frames(30);
    // The 0.5 s counted so far already exceeds the new 0.25 s, so the very next frame fires.
    t->schedule(&Ticker::tick, 0.25f);  // no second copy; the count so far is kept
    frames(1);
    EXPECT_EQ(t->fires, (std::vector<uint64_t>{31}));
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);

    t->scheduleOnce(&Ticker::once, 1.0f);
    frames(30);
    // This is frame 61, and 60 more give 121; had the first count gone on, the call would have
    // come at 91.
    t->scheduleOnce(&Ticker::once, 1.0f);  // counted again from now
    frames(60);
    EXPECT_EQ(t->onceAt, (std::vector<uint64_t>{121}));
}

TEST_F(SchedulerTest, UnscheduleFromInsideACallbackAndReschedule) {
    auto* n = addNode();
    int runs = 0;
    n->schedule(
        [&](float) {
            if (++runs == 2) n->unschedule("k");
        },
        "k", 0);
    frames(10);
    EXPECT_EQ(runs, 2);
    // Cancel and schedule again from inside the call-back itself (a girl's blink timer restarts).
    int restarts = 0;
    // A named std::function, because the call-back has to pass itself on. It runs 30 and 60 frames
    // after the first scheduling; 61 frames stop well short of a third run.
    std::function<void(float)> cb = [&](float) {
        ++restarts;
        n->unschedule("blink");
        n->schedule(cb, "blink", 0.5f);
    };
    n->schedule(cb, "blink", 0.5f);
    frames(61);
    EXPECT_EQ(restarts, 2);
}

TEST_F(SchedulerTest, TimersStopWhilePausedOrOutsideTheRunningSceneAndDieWithCleanup) {
    auto* t = Ticker::create();
    scene->addChild(t);
    t->scheduleOnce(&Ticker::once, 1.0f);
    frames(30);
    director()->pause();
    frames(600);
    EXPECT_TRUE(t->onceAt.empty());
    director()->resume();
    // The 600 paused frames add nothing: 30 before and 30 now make up the second.
    frames(30);
    EXPECT_EQ(t->onceAt.size(), 1u);

    auto* loose = Ticker::create();
    // No parent holds this node yet, so the test keeps its own reference across the frames.
    loose->retain();
    loose->schedule(&Ticker::tick, 0.1f);
    frames(60);
    EXPECT_TRUE(loose->fires.empty());
    scene->addChild(loose);
    // 0.1 s is 6 frames, counted from joining the scene.
    frames(6);
    EXPECT_EQ(loose->fires.size(), 1u);
    loose->removeFromParent();  // with cleanup
    scene->addChild(loose);
    frames(60);
    EXPECT_EQ(loose->fires.size(), 1u);
    loose->release();
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameAndRemovingItsNodeInsideIsSafe) {
    struct Self : Node {
        int n = 0;
        void update(float) override {
            if (++n == 3) removeFromParent();
        }
    };
    auto* s = new Self();
    s->autorelease();
    scene->addChild(s);
    // The extra reference keeps n readable after update() has taken the node out of the scene.
    s->retain();
    s->scheduleUpdate();
    frames(10);
    EXPECT_EQ(s->n, 3);
    s->release();
}
