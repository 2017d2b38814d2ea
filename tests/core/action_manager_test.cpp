#include <string>
#include <vector>

#include "actions/Actions.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

using ActionManagerTest = EngineTest;

FiniteTimeAction* logAfter(float delay, std::vector<std::string>* log, std::string name) {
    return Sequence::create(DelayTime::create(delay), CallFunc::create([log, name] { log->push_back(name); }));
}

}  // namespace

// One action lives inside the node and more spill to a separate list; both keep the order of
// adding and survive removals from the middle.
TEST_F(ActionManagerTest, ManyActionsOnOneNodeKeepTheirOrderThroughRemovals) {
    auto* n = addNode();
    std::vector<std::string> log;
    for (int i = 0; i < 5; ++i) n->runAction(logAfter(0.1f, &log, std::to_string(i)))->setTag(i);
    n->stopActionByTag(1);
    n->stopActionByTag(3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->runAction(logAfter(0, &log, "again"));
    frames(1);
    EXPECT_EQ(log.back(), "again");
}

// A step can add actions to its own node (moving the slots), stop its neighbours, or destroy
// its node or another one; nothing freed is touched afterwards (the sanitized build checks).
TEST_F(ActionManagerTest, StepsThatChangeTheirOwnNodeOrDestroyNodes) {
    std::vector<std::string> log;
    auto* a = addNode();
    auto* victim = addNode();
    auto* self = addNode();
    frames(1);  // from here on only the scene holds the nodes

    a->runAction(CallFunc::create([&] {
        for (int i = 0; i < 3; ++i) a->runAction(logAfter(0, &log, "added" + std::to_string(i)));
        a->stopActionByTag(7);
    }));
    a->runAction(logAfter(0, &log, "stopped"))->setTag(7);
    victim->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    self->runAction(CallFunc::create([&] {
        victim->removeFromParent();
        self->removeFromParent();
    }));
    self->runAction(logAfter(0, &log, "after own removal"));

    frames(1);
    EXPECT_TRUE(log.empty());  // added actions wait for the next frame; the stopped one never runs
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"added0", "added1", "added2"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}
