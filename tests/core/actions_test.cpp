/*
 * Runs actions on nodes frame by frame, at 60 frames a second, and checks where the nodes end up
 * and when callbacks fire. Durations are chosen to fall on whole frames, so a test can stop just
 * before or exactly at the end of a part. Two local actions help: one logs when it is started and
 * stopped, the other is large and writes to all its memory. Most checks read the node, since a
 * finished action no longer counts among those running.
 */
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

// Records its start and stop calls, as the game's sound action relies on them.
class Probe : public ActionInterval {
public:
    // The log is borrowed, so it must outlive the action and its clones.
    static Probe* create(float d, std::vector<std::string>* log, std::string name) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->log_ = log;
        p->name_ = std::move(name);
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        log_->push_back("start " + name_);
    }
    void stop() override { log_->push_back("stop " + name_); }
    // A clone writes to the same log under the same name, so its calls can't be told from the
    // original's.
    Probe* clone() const override { return create(static_cast<float>(duration_), log_, name_); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Bigger than any pooled size: made on the general heap, stepped like any other.
class Wide : public ActionInterval {
public:
    static Wide* create(float d) {
        auto* w = new Wide();
        w->initWithDuration(d);
        w->autorelease();
        return w;
    }
    void update(float t) override {
        for (double& v : trail_) v = t;
        // Reads both ends of the array it has just filled. At t = 1 that is (1 + 1) * 45 = 90
        // degrees.
        target_->setRotation(static_cast<float>(trail_[0] + trail_[63]) * 45);
    }
    Wide* clone() const override { return create(static_cast<float>(duration_)); }

private:
    double trail_[64] = {};
};

using ActionTest = EngineTest;

}  // namespace

// The first step already advances the action, so 30 frames make up half of the 1 s move: 100 + 60
// * 0.5 = 130. At the end the position must equal the target with no rounding left over.
TEST_F(ActionTest, FirstStepComesInTheNextFrameAndMovesFinishExactly) {
    auto* n = addNode();
    n->setPosition(100, 0);
    n->runAction(MoveTo::create(1.0f, {160, 0}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 130, 1e-3);
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(160, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsMadeInPlacesFreedByEndedOnesKeepTheirOwnState) {
    // Short moves end and are dropped; the next ones, of the same sizes, take their places while
    // the long ones (and one too big for the pools) go on beside them.
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(addNode());
        // The two branches have different pointer types, and casting one to Action* gives the
        // conditional a common type.
        nodes.back()->runAction(i % 2 ? static_cast<Action*>(MoveBy::create(0.25f, {10, 0}))
                                      : RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {0, 6}),
                                                                               MoveBy::create(1.0f, {0, -6}))));
    }
    nodes[0]->runAction(Wide::create(1.0f));
    frames(20);
    // The 0.25 s moves took 15 frames and are over by frame 20. These new ones take 30 frames and
    // end at frame 50, before the check at frame 60.
    for (int i = 1; i < 4; i += 2) nodes[static_cast<size_t>(i)]->runAction(MoveBy::create(0.5f, {0, 20}));
    frames(40);
    for (int i = 0; i < 4; ++i) {
        // After 60 frames the odd nodes have done both moves, (10, 0) and (0, 20). The even ones
        // have finished the upward half of their loop and stand at its top, y = 6.
        Vec2 want = i % 2 ? Vec2(10, 20) : Vec2(0, 6);
        EXPECT_NEAR(nodes[static_cast<size_t>(i)]->getPositionX(), want.x, 1e-3) << i;
        EXPECT_NEAR(nodes[static_cast<size_t>(i)]->getPositionY(), want.y, 1e-3) << i;
    }
    EXPECT_EQ(nodes[0]->getRotation(), 90);
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeAndZeroDurationPartsCompleteAtOnce) {
    auto* n = addNode();
    int calls = 0;
    // 0.5 s + an instant part + 0.5 s: the call and the second move start in the frame the first ends.
    n->runAction(Sequence::create(MoveBy::create(0.5f, {30, 0}), CallFunc::create([&] { ++calls; }),
                                  MoveTo::create(0.0f, {0, 50}), MoveBy::create(0.5f, {60, 0})));
    // One frame short of the first move's 0.5 s, so the callback must not have run yet.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-4);
    frames(30);
    // The instant MoveTo puts x back from 30 to 0, so the last move ends at 60, not at 90.
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopHooksRunWhenCompositesMovePastPartsButNotOnStopAllActions) {
    std::vector<std::string> log;
    auto* n = addNode();
    n->runAction(Sequence::create(Probe::create(0.1f, &log, "a"), Probe::create(0.1f, &log, "b")));
    n->runAction(Repeat::create(Probe::create(0.05f, &log, "r"), 2));
    // 0.1 s is 6 frames and 0.05 s is 3, so the first "r" gives way to the second in frame 3, and
    // "b" stops in frame 12.
    frames(12);
    // Frame 6 ends both "a" and the second "r"; the sequence was added first, so it steps first.
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start r", "stop r", "start r", "stop a", "start b",
                                             "stop r", "stop b"}));

    log.clear();
    n->runAction(Sequence::create(Probe::create(1.0f, &log, "long"), Probe::create(1.0f, &log, "never")));
    frames(10);
    // Drops the sequence in the middle of its first part. The stop hook is not called, and the 120
    // frames that follow would be enough for both parts, so any later start or stop would show in
    // the log.
    n->stopAllActions();
    frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"start long"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A body with no duration never uses up the frame's time, so the repeat must go on to the next
// frame after one round instead of looping within the same one.
TEST_F(ActionTest, RepeatOfATimelessBodyRunsOncePerFrame) {
    auto* n = addNode();
    int calls = 0;
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
    // An unsigned count: -1 from a caller repeats 2^32 - 1 times, in effect forever.
    auto* r = Repeat::create(DelayTime::create(0.1f), static_cast<uint32_t>(-1));
    n->runAction(r);
    // 600 frames are 10 s, about 100 rounds of 0.1 s, far below the count.
    frames(600);
    EXPECT_FALSE(r->isDone());
}

struct EndState {
    const char* what;
    // Builds the action when its case runs. An autoreleased action made with the table would have
    // nothing holding it while earlier cases run their frames.
    std::function<ActionInterval*()> make;
    std::function<void(Node*)> prepare;
    std::function<void(Node*)> check;
};

// Each case prepares a node, runs one action to its end and checks the final state. Turning from
// 10 to 350 goes 20 degrees backwards and is left at -10, not wrapped to 350. JumpBy from y = 433
// by 10 ends at 443, with the jump height of 25 gone by then.
TEST_F(ActionTest, ActionsReachTheirEndStates) {
    const std::vector<EndState> cases = {
        {"RotateTo turns the short way", [] { return RotateTo::create(0.5f, 350); },
         [](Node* n) { n->setRotation(10); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -10, 1e-3); }},
        {"RotateBy adds", [] { return RotateBy::create(0.5f, -20); }, [](Node* n) { n->setRotation(5); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -15, 1e-3); }},
        {"ScaleTo from scale 0", [] { return ScaleTo::create(0.5f, 0.8f); }, [](Node* n) { n->setScale(0); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 0.8f); EXPECT_FLOAT_EQ(n->getScaleY(), 0.8f); }},
        {"ScaleTo x/y", [] { return ScaleTo::create(0.2f, -1.0f, 0.8f); }, [](Node* n) { n->setScale(1.1f, 0); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), -1.0f); EXPECT_FLOAT_EQ(n->getScaleY(), 0.8f); }},
        {"ScaleBy multiplies", [] { return ScaleBy::create(0.2f, 2.0f); }, [](Node* n) { n->setScale(0.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f); }},
        {"FadeTo", [] { return FadeTo::create(0.0f, 250); }, [](Node*) {},
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 250); }},
        {"FadeIn from 0", [] { return FadeIn::create(0.3f); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"JumpBy lands on its line", [] { return JumpBy::create(0.4f, {0, 10}, 25, 1); },
         [](Node* n) { n->setPosition(263, 433); },
         [](Node* n) { EXPECT_NEAR(n->getPositionY(), 443, 1e-3); EXPECT_NEAR(n->getPositionX(), 263, 1e-3); }},
        {"JumpTo", [] { return JumpTo::create(0.5f, {10, 20}, 40, 2); }, [](Node*) {},
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"Hide", [] { return Hide::create(); }, [](Node*) {}, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"EaseBounceIn ends on target", [] { return EaseBounceIn::create(MoveTo::create(1.0f, {900, 150})); },
         [](Node* n) { n->setPosition(1122, 150); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(900, 150)); }},
        {"EaseBackOut ends on target", [] { return EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)); },
         [](Node* n) { n->setScale(0); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f); }},
        {"EaseOut ends on target", [] { return EaseOut::create(MoveBy::create(0.5f, {0, -40}), 2.0f); },
         [](Node*) {}, [](Node* n) { EXPECT_NEAR(n->getPositionY(), -40, 1e-3); }},
        {"Spawn runs parts together",
         [] { return Spawn::create(ScaleTo::create(0.4f, 1.0f, 1.3f), MoveBy::create(0.2f, {5, 0})); },
         [](Node*) {}, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 1.3f); EXPECT_NEAR(n->getPositionX(), 5, 1e-4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* n = addNode();
        c.prepare(n);
        n->runAction(c.make());
        // The longest action here lasts 1 s, which is 60 frames; one more is run to spare.
        frames(61);
        c.check(n);
    }
}

TEST_F(ActionTest, EasesShapeProgress) {
    EXPECT_FLOAT_EQ(easing::bounceOut(1.0f), 1.0f);
    // On the standard bounce curve 0.5 falls in the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 +
    // 0.75 = 0.765625.
    EXPECT_NEAR(easing::bounceOut(0.5f), 0.765625f, 1e-5);
    EXPECT_LT(easing::backIn(0.2f), 0.0f);      // pulls back first
    EXPECT_GT(easing::backOut(0.8f), 1.0f);     // overshoots
    auto* n = addNode();
    n->runAction(EaseOut::create(MoveBy::create(1.0f, {100, 0}), 2.0f));
    frames(15);  // t = 0.25 -> sqrt(0.25) = 0.5
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOutsideTheRunningSceneOrPaused) {
    auto* loose = Node::create();
    // Without a parent nothing else holds this node while frames run; the release at the end
    // balances this.
    loose->retain();
    loose->runAction(MoveBy::create(0.5f, {10, 0}));
    auto* n = addNode();
    n->runAction(MoveBy::create(0.5f, {10, 0}));
    director()->pause();
    // Twice as many frames as the move needs, so x = 0 shows that the pause stopped it.
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    director()->resume();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    // The loose node's action has not used up any time during the 90 frames before, so it still
    // needs its full 30.
    frames(30);
    EXPECT_NEAR(loose->getPositionX(), 10, 1e-4);
    loose->release();
}

// The sequence runs forwards twice and backwards once, which leaves one net pass: 10 + 10 - 10 in
// x and 30 + 30 - 30 degrees. The six parts of 0.2 s take 72 frames, and one more is run to spare.
TEST_F(ActionTest, CloneAndReverse) {
    auto* n = addNode();
    auto* seq = Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 30));
    n->runAction(Sequence::create(seq, seq->clone(), seq->reverse()));
    frames(73);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getRotation(), 30, 1e-3);
}
