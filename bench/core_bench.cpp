/*
 * Times two costs that grow with the scene: stepping actions and delivering touches. Both
 * benchmarks fill the empty scene from freshScene, time only the engine calls in the loop, and
 * reset the shared Director at the end.
 */
#include <benchmark/benchmark.h>

#include "actions/Actions.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"

using namespace vellum;

namespace {
Scene* freshScene() {
    auto* d = Director::getInstance();
    d->reset();
    auto* s = Scene::create();
    d->runWithScene(s);
    // Makes the new scene the running one now, before the callers add nodes and listeners to it.
    d->applyPendingScene();
    return s;
}
}  // namespace

// One frame step of N plain nodes each running RepeatForever(Sequence(MoveBy, RotateBy, ScaleTo)).
static void BM_ActionUpdate(benchmark::State& state) {
    auto* d = Director::getInstance();
    Scene* s = freshScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* node = Node::create();
        node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        s->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.5f, 30), ScaleTo::create(0.5f, 1.2f))));
    }
    // One step outside the timing, so the actions' first step is not measured.
    d->mainLoop(1.0f / 60);
    for (auto _ : state) d->mainLoop(1.0f / 60);
    // Node steps over time, inverted, give seconds per node: 1000 nodes in a 50 us frame make
    // 5e-8, which is 50 ns.
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    d->reset();
}
BENCHMARK(BM_ActionUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One began/ended pair through 1000 one-by-one listeners.
static void BM_TouchDispatch(benchmark::State& state) {
    auto* d = Director::getInstance();
    Scene* s = freshScene();
    const int n = static_cast<int>(state.range(0));
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        auto* node = Node::create();
        s->addChild(node, i % 7);
        auto* l = EventListenerTouchOneByOne::create();
        // Both callbacks advance one counter and the counts 3, 6, 9 and so on answer true, so the
        // next pair can be claimed by other listeners. They hold the local hits by reference and
        // must not be called once this function has returned.
        l->onTouchBegan = [&hits](Touch*, Event*) { return ++hits % 3 == 0; };
        l->onTouchEnded = [&hits](Touch*, Event*) { ++hits; };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }
    auto* dispatcher = d->getEventDispatcher();
    for (auto _ : state) {
        dispatcher->handleTouches(TouchPhase::Began, {{0, {512, 384}}});
        dispatcher->handleTouches(TouchPhase::Ended, {{0, {512, 384}}});
    }
    benchmark::DoNotOptimize(hits);
    d->reset();
}
BENCHMARK(BM_TouchDispatch)->Arg(1000)->Unit(benchmark::kMicrosecond);
