/*
 * Runs the engine in whole frames to check how the director switches scenes, how a fade overlaps
 * two of them, and how nodes map points, measure boxes and order children. The scene tests build a
 * scene around a layer that counts its enters and exits, pass it to replaceScene, then call
 * frames() to let the switch happen before they read the counters and recorded events. The
 * geometry and ordering tests use the fixture's own scene and need no frames.
 */
#include <string>
#include <vector>

#include "base/Events.h"
#include "director/Transition.h"
#include "support/EngineTest.h"

using namespace vellum;

namespace {

// Keeps counts instead of flags, so a layer entered twice during a transition would show up as 2.
class TitleLayer : public Layer {
public:
    static TitleLayer* create() { return createAutoreleased<TitleLayer>(); }
    void onEnter() override {
        Layer::onEnter();
        ++entered;
    }
    void onExit() override {
        Layer::onExit();
        ++exited;
    }
    int entered = 0, exited = 0;
};

class LevelLayer : public TitleLayer {
public:
    // The inherited create() would build a TitleLayer, and the fade test tells the incoming scene
    // by its class name.
    static LevelLayer* create() { return createAutoreleased<LevelLayer>(); }
};

// L is deduced from the pointer passed in, which receives the new layer. The scene holds the
// layer, so a caller that needs it beyond the scene must take its own reference.
template <class L>
Scene* sceneWith(L*& layer) {
    auto* s = Scene::create();
    layer = L::create();
    s->addChild(layer);
    return s;
}

using DirectorTest = EngineTest;

}  // namespace

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrameAndReportsTheLayerClass) {
    EventRecorder events;
    TitleLayer* title = nullptr;
    Scene* next = sceneWith(title);
    director()->replaceScene(next);
    EXPECT_NE(director()->getRunningScene(), next);
    EXPECT_EQ(title->entered, 0);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(title->entered, 1);
    ASSERT_EQ(events.count("scene"), 1u);
    EXPECT_EQ(events.of("scene")[0]["name"], "TitleLayer");
}

TEST_F(DirectorTest, FadeTransitionRunsBothScenesWithDispatchOffThenHandsOver) {
    TitleLayer* title = nullptr;
    director()->replaceScene(sceneWith(title));
    frames(1);
    RefPtr<TitleLayer> keepTitle(title);  // outlives its scene, to be asked afterwards
    int outgoingTicks = 0;
    // Interval 0 ticks once a frame, so the counter measures how long the outgoing layer keeps
    // running.
    title->schedule([&](float) { ++outgoingTicks; }, "tick", 0);

    // Made after the title's own switch, so the count of 1 below belongs to the fade alone.
    EventRecorder events;
    LevelLayer* level = nullptr;
    Scene* levelScene = sceneWith(level);
    auto* fade = TransitionFade::create(1.0f, levelScene);
    director()->replaceScene(fade);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(level->entered, 1);  // the incoming scene's timers start with the transition
    EXPECT_EQ(title->exited, 0);
    // The event comes as the fade starts and names the incoming layer, not the transition scene.
    ASSERT_EQ(events.count("scene"), 1u);
    EXPECT_EQ(events.of("scene")[0]["name"], "LevelLayer");

    frames(30);  // half way: the veil is fully dark and the scenes swap
    EXPECT_FALSE(levelScene->isVisible() && fade->getOutScene()->isVisible());
    frames(31);  // the transition ends and hands over at the next frame start
    EXPECT_EQ(director()->getRunningScene(), levelScene);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(title->exited, 1);
    EXPECT_EQ(level->entered, 1);  // not entered twice
    EXPECT_EQ(events.count("scene"), 1u);
    EXPECT_GE(outgoingTicks, 59);  // the outgoing scene ran on under the fade
    // keepTitle still holds the layer, so a steady count means its timer was stopped, not that the
    // layer was freed.
    int ticksAfter = outgoingTicks;
    frames(5);
    EXPECT_EQ(outgoingTicks, ticksAfter);  // and was cleaned up with it
}

TEST_F(DirectorTest, SquashedSceneKeepsTheEdgeItsAnchorNamesAndTouchesFollow) {
    // The scene scales about its anchor without being shifted by it: height y lands at a + (y - a)
    // * 0.85, where a is the anchor's height. With a = 0, 768 lands at 652.8; with a = 768, as at
    // the end of the test, it stays at 768.
    scene->setAnchorPoint({0.5f, 0.0f});
    scene->setScaleY(0.85f);
    auto* n = addNode();
    n->setPosition(512, 768);
    Vec2 world = n->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.y, 768 * 0.85f, 1e-3);
    EXPECT_NEAR(scene->convertToWorldSpace({100, 0}).y, 0, 1e-3);  // the bottom edge stays put
    EXPECT_NEAR(n->convertToNodeSpace(world).y, 0, 1e-3);           // touches map back through the squeeze
    scene->setAnchorPoint({0.5f, 1.0f});
    EXPECT_NEAR(scene->convertToWorldSpace({0, 768}).y, 768, 1e-3);  // now the top edge stays
}

struct BoxCase {
    const char* what;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float sx, sy, rotation;
    // In the parent's coordinates, lower-left corner first. The corner is position minus anchor
    // times scaled size: "centred" gives 200 - 0.5 * 100 = 150 and 100 - 0.5 * 50 = 75. A negative
    // scale still gives a positive width (90 for -0.9), and a quarter turn swaps 100 by 50 into 50
    // by 100.
    Rect expected;
};

TEST_F(DirectorTest, BoundingBoxesUnderAnchorScaleAndRotation) {
    const std::vector<BoxCase> cases = {
        {"centred", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 1, 0, {150, 75, 100, 50}},
        {"label anchor", {100, 50}, {1.0f, 1.0f}, {1004, 50}, 1, 1, 0, {904, 0, 100, 50}},
        {"scaled", {100, 50}, {0.5f, 0.5f}, {0, 0}, 2, 0.5f, 0, {-100, -12.5f, 200, 25}},
        {"mirrored", {100, 50}, {0.5f, 0.5f}, {0, 0}, -0.9f, 0.9f, 0, {-45, -22.5f, 90, 45}},
        {"quarter turn", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, 90, {-25, -50, 50, 100}},
        {"lower-left anchor", {10, 10}, {0, 0}, {5, 5}, 3, 3, 0, {5, 5, 30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* n = addNode();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        Rect b = n->boundingBox();
        EXPECT_NEAR(b.minX(), c.expected.minX(), 1e-3);
        EXPECT_NEAR(b.minY(), c.expected.minY(), 1e-3);
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3);
        EXPECT_TRUE(b.containsPoint({b.maxX(), b.maxY()}));  // edges count as inside
    }
    auto* hidden = addNode();
    hidden->setContentSize({100, 100});
    hidden->setPosition(50, 50);
    hidden->setVisible(false);
    EXPECT_TRUE(hidden->boundingBox().containsPoint({50, 50}));  // invisible nodes keep their box
    // The box shrinks to nothing at (50, 50). Although edges count as inside, an empty box
    // contains no point, not even its own position, and meets no rectangle.
    hidden->setScale(0);
    EXPECT_FALSE(hidden->boundingBox().containsPoint({50, 50}));
    EXPECT_FALSE(hidden->boundingBox().intersectsRect({0, 0, 1024, 768}));
}

TEST_F(DirectorTest, ChildrenDrawByZOrderThenByOrderOfAdding) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    EXPECT_EQ(scene->sortedChildren(), (std::vector<Node*>{b, a, c}));
    // A change of z-order counts as a new arrival. By order of adding alone the result would be a,
    // b, c.
    b->setLocalZOrder(1);  // goes after its new equals
    EXPECT_EQ(scene->sortedChildren(), (std::vector<Node*>{a, c, b}));
    scene->addChild(Node::create(), 0, 7);
    ASSERT_NE(scene->getChildByTag(7), nullptr);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
}
