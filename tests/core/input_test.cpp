/*
 * Feeds touches and keys through the director's queue and checks which listeners hear of them, and
 * in what order. Input is queued first and delivered when a frame runs, so a test has to run a
 * frame before it looks at the results. The one-by-one listeners write to one shared log, which
 * therefore shows the order between listeners as well as the phases each one got. Whether a
 * listener claims a touch at its start decides whether it hears the rest of that touch.
 */
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

class InputTest : public EngineTest {
protected:
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    // Runs a frame for each phase, so consecutive calls arrive as separate events and never share
    // one.
    void touch(TouchPhase phase, int id, Vec2 at) {
        director()->queueTouches(phase, {{id, at}});
        frames(1);
    }
    // A one-by-one listener on `node` that logs "<name> <phase>" and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, std::string name, bool claim = true) {
        auto* l = EventListenerTouchOneByOne::create();
        // The name and the claim are captured by value because the callbacks run long after
        // listen() has returned.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::vector<std::string> log;
};

}  // namespace

// Nobody claims the touch, so it travels down the whole stack and the log shows the full order,
// the reverse of drawing.
TEST_F(InputTest, TheNodeDrawnOnTopIsAskedFirst) {
    auto* back = addNode();
    auto* front = Node::create();
    scene->addChild(front, 5);
    auto* child = Node::create();
    back->addChild(child);  // drawn after its parent, still below `front`
    listen(back, "back", false);
    listen(child, "child", false);
    listen(front, "front", false);
    touch(TouchPhase::Began, 0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "child began", "back began"}));
}

TEST_F(InputTest, SwallowingHidesAClaimedTouchFromListenersBelow) {
    auto* low = addNode();
    auto* high = addNode();
    listen(low, "low");
    // With equal z-order the node added later is drawn on top, so "high" is asked first. "low"
    // would claim too, but it never hears the start and so gets no end either.
    listen(high, "high")->setSwallowTouches(true);
    touch(TouchPhase::Began, 0, {1, 1});
    touch(TouchPhase::Ended, 0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "high ended"}));
}

TEST_F(InputTest, EventsOfAClaimedTouchAreLostWhileDisabledAndReturnOnceReEnabled) {
    auto* l = listen(addNode(), "l");
    touch(TouchPhase::Began, 0, {1, 1});
    l->setEnabled(false);
    // This move is dropped, not kept for later, but the claim outlives the disabling: the next
    // move arrives without a new start. That is why the log holds a single "l moved".
    touch(TouchPhase::Moved, 0, {2, 2});
    l->setEnabled(true);
    touch(TouchPhase::Moved, 0, {3, 3});
    touch(TouchPhase::Ended, 0, {3, 3});
    // A disabled listener is not asked about new touches either.
    l->setEnabled(false);
    touch(TouchPhase::Began, 0, {1, 1});
    touch(TouchPhase::Ended, 0, {1, 1});
    l->setEnabled(true);
    touch(TouchPhase::Moved, 0, {1, 1});  // that finger is gone: nothing arrives
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l moved", "l ended"}));
}

TEST_F(InputTest, AFingerDownAgainUnderAnIdThatNeverEndedCancelsTheLostTouchFirst) {
    listen(addNode(), "l");
    touch(TouchPhase::Began, 0, {1, 1});
    touch(TouchPhase::Moved, 0, {2, 2});
    // The listener gets the cancel and then the new start, so each start it sees is matched by one
    // end or cancel. The count of 0 at the end shows that the lost touch left no entry behind.
    touch(TouchPhase::Began, 0, {5, 5});  // the end of the first finger never came
    touch(TouchPhase::Ended, 0, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"l began", "l moved", "l cancelled", "l began", "l ended"}));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(InputTest, AllAtOnceListenersGetEveryTouchOfAnEventTogether) {
    auto* l = EventListenerTouchAllAtOnce::create();
    std::vector<std::vector<int>> began;
    std::vector<Vec2> moved;
    l->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        std::vector<int> ids;
        for (auto* t : ts) ids.push_back(t->getID());
        began.push_back(ids);
    };
    l->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) {
        for (auto* t : ts) moved.push_back(t->getLocation() - t->getPreviousLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode());
    // Both fingers go into one queued event, so the callback runs once with {0, 1}, not twice with
    // one id each.
    director()->queueTouches(TouchPhase::Began, {{0, {10, 10}}, {1, {50, 50}}});
    frames(1);
    director()->queueTouches(TouchPhase::Moved, {{0, {12, 10}}, {1, {50, 45}}});
    frames(1);
    EXPECT_EQ(began, (std::vector<std::vector<int>>{{0, 1}}));
    // Differences from the previous event: 12 - 10 = 2 across for finger 0, 45 - 50 = -5 up for
    // finger 1. Whole numbers this small are exact in a float, so plain equality works.
    EXPECT_EQ(moved, (std::vector<Vec2>{{2, 0}, {0, -5}}));
}

TEST_F(InputTest, SwitchedOffDispatcherDropsEverythingAndKeysReachKeyboardListeners) {
    listen(addNode(), "l");
    auto* keys = EventListenerKeyboard::create();
    std::vector<KeyCode> released;
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, addNode());
    dispatcher()->setEnabled(false);
    touch(TouchPhase::Began, 0, {1, 1});
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(released.empty());
    dispatcher()->setEnabled(true);
    // Press and release are both delivered in one frame. Just one release in the list also proves
    // that the one queued while the dispatcher was off was discarded, not postponed.
    director()->queueKey(KeyCode::Back, true);
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back}));
}

TEST_F(InputTest, ListenersOfRemovedNodesAreGoneAndWindowPointsMapUnderExactFit) {
    auto* n = addNode();
    listen(n, "gone");
    // The listener goes with its node; it would have claimed and logged the touch had it stayed
    // registered.
    n->removeFromParent();
    touch(TouchPhase::Began, 0, {1, 1});
    EXPECT_TRUE(log.empty());

    View view;
    view.setFrameSize({1280, 720});
    // ExactFit scales each axis on its own: 640 * 1024 / 1280 = 512 and 360 * 768 / 720 = 384.
    // Window y runs down from the top and design y up from the bottom, so window (0, 720) becomes
    // (0, 0).
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    Vec2 centre = view.windowToDesign({640, 360});
    EXPECT_FLOAT_EQ(centre.x, 512);
    EXPECT_FLOAT_EQ(centre.y, 384);
    Vec2 corner = view.windowToDesign({0, 720});  // window bottom-left
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
}
