// The game's scenes: BM_SceneBuild/<name> builds one from a warm texture cache (the scene, its
// layer, every node and action), BM_SceneFrame/<name> is one steady frame (logic and draw list),
// BM_DrawList/<name> the drawing side of that frame alone, BM_SceneSwitch/<name> the frame it comes
// in with a cold texture cache.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "DrawListBench.h"
#include "app/GameApp.h"
#include "app/Globals.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "media/Texture.h"
#include "phases/phase1/phase1_buildView.h"
#include "render/DrawList.h"
#include "screens/Level_Screen1.h"
#include "screens/LoadingScene.h"
#include "screens/MainScreen.h"
#include "screens/SplashScreen.h"

using namespace vellum;

namespace {

struct GameScene {
    const char* name;
    std::function<Scene*()> make;
    int settleFrames;  // into its steady state
    int steadyFrames;  // how long it stays there before it moves on by itself (0: for good)
};
const GameScene kScenes[] = {
    {"splash", [] { return SplashScreen::scene(); }, 10, 40},
    {"loading", [] { return LoadingScene::createScene(); }, 60, 60},
    {"main", [] { return MainScreen::scene(); }, 300, 0},
    {"level", [] { return Level_Screen1::scene(); }, 300, 0},
    {"phase1", [] { return phase1_buildView::scene(); }, 0, 0},
};

void freshEngine() {
    auto* d = Director::getInstance();
    d->reset();
    d->getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    FileLookup::instance().setSearchPaths({std::string(BUILD_DIR) + "/assets"});
    SettingsStore::instance().setPath(std::string(BUILD_DIR) + "/bench-settings.xml");
    AudioEngine::instance().reset();
    isIphone5 = true;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
}

void tap(Vec2 p) {
    auto* d = Director::getInstance();
    d->queueTouches(TouchPhase::Began, {{0, p}});
    frames(1);
    d->queueTouches(TouchPhase::Ended, {{0, p}});
    frames(1);
}

// Runs a scene until it is in its steady state; phase 1 is played through to its finale.
void runToSteadyState(const GameScene& s) {
    Director::getInstance()->runWithScene(s.make());
    frames(1);
    if (std::string(s.name) != "phase1") {
        frames(s.settleFrames);
        return;
    }
    auto seconds = [](double t) { frames(static_cast<int>(t * 60)); };
    seconds(3.2);
    tap({512, 384});
    seconds(2.3);
    for (Vec2 p : {Vec2{579, 209}, {415, 391}, {416, 384}, {328, 386}, {430, 690}}) {
        tap(p);
        seconds(2.1);
    }
    seconds(1.2);
    tap({940, 541});
    seconds(0.2);
    for (Vec2 p : {Vec2{579, 209}, {476, 431}, {320, 402}, {542, 414}, {468, 695}}) {
        tap(p);
        seconds(2.1);
    }
    seconds(2.2);
    tap({70, 250});
    seconds(2.5);
    tap({945, 494});
    seconds(0.5);
    tap({70, 250});  // the finale: claps and cheer running
    seconds(6);
}

void BM_SceneBuild(benchmark::State& state, const GameScene& s) {
    freshEngine();
    Director::getInstance()->runWithScene(s.make());  // warms the texture cache
    frames(2);
    for (auto _ : state) {
        Scene* scene = s.make();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
}

// Building the scene with every picture decoded on the spot (nothing preloads yet) and its first
// frame; the scene before it and its pictures are gone.
void BM_SceneSwitch(benchmark::State& state, const GameScene& s) {
    freshEngine();
    auto* d = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        d->replaceScene(Scene::create());
        frames(1);
        TextureCache::instance().clear();
        state.ResumeTiming();
        d->replaceScene(s.make());
        d->mainLoop(1.0f / 60);
    }
    d->reset();
}

void BM_SceneFrame(benchmark::State& state, const GameScene& s) {
    freshEngine();
    runToSteadyState(s);
    DrawList list;
    auto* d = Director::getInstance();
    for (auto _ : state) {
        d->mainLoop(1.0f / 60);
        list.clear();
        d->getRunningScene()->visit(list, AffineTransform::identity());
    }
    state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
    d->reset();
}

void BM_DrawListScene(benchmark::State& state, const GameScene& s) {
    freshEngine();
    runToSteadyState(s);
    vellum_bench::measureDrawList(state);
    Director::getInstance()->reset();
}

const bool registered = [] {
    for (const auto& s : kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_SceneBuild/") + s.name).c_str(), BM_SceneBuild, s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_SceneSwitch/") + s.name).c_str(), BM_SceneSwitch, s)
            ->Unit(benchmark::kMillisecond);
        auto* frame = benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + s.name).c_str(), BM_SceneFrame, s)
                          ->Unit(benchmark::kMicrosecond);
        if (s.steadyFrames) frame->Iterations(s.steadyFrames);
    }
    for (const char* name : {"main", "level"})
        for (const auto& s : kScenes)
            if (std::string(s.name) == name)
                benchmark::RegisterBenchmark((std::string("BM_DrawList/") + s.name).c_str(), BM_DrawListScene, s)
                    ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
