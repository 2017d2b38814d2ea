// The game's scenes: BM_SceneBuild/<name> builds one from a warm texture cache (the scene, its
// layer, every node and action), BM_SceneFrame/<name> is one steady frame (logic and draw list),
// BM_DrawList/<name> the drawing side of that frame alone, BM_SceneSwitch/<name> the frame it comes
// in with a cold texture cache, BM_GameFrame/<name>/{savings,plain} a steady frame drawn off-screen
// with the draw savings on and off (base/DrawSavings.h).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "DrawListBench.h"
#include "FrameCounters.h"
#include "base/DrawSavings.h"
#include "desktop/DesktopWindow.h"
#include "GameEngine.h"
#include "app/GameApp.h"
#include "common/Globals.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "media/AudioEngine.h"
#include "media/DecodeWorker.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "base/Random.h"
#include "media/Texture.h"
#include "particles/ParticleLoader.h"
#include "phases/phase1/phase1_buildView.h"
#include "phases/phase2/DecorationTables.h"
#include "phases/phase2/P2_Room_Decoration.h"
#include "phases/phase4/P4_Star_Puzzel.h"
#include "phases/phase5/phase5_sleepingView.h"
#include "phases/phase3/P3_Eating_View.h"
#include "scene/Sprite.h"
#include "render/DrawList.h"
#include "screens/Level_Screen1.h"
#include "screens/LoadingScene.h"
#include "screens/MainScreen.h"
#include "screens/SplashScreen.h"
#include "toolkit/ScenePreload.h"

using namespace vellum;

namespace {

struct GameScene {
    const char* name;
    const char* layer;  // its layer's class, which names its load list
    std::function<Scene*()> make;
    int settleFrames;  // into its steady state
    int steadyFrames;  // how long it stays there before it moves on by itself (0: for good)
    std::function<void()> begin = nullptr;         // input once settled, before the steady frames
    std::function<void(int)> eachFrame = nullptr;  // input of steady frame n, before it runs
};

// All 25 decorations placed on a grid, turned, stacked in order.
void decorateWholeRoom() {
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= 5; ++n) {
            int d = decorationIndex(c, n);
            set_object[d] = true;
            loc_Move[d] = {200.0f + 140.0f * static_cast<float>(n - 1), 150.0f + 110.0f * static_cast<float>(c - 1)};
            scale_obj[d] = 0.6f;
            rot_obj[d] = 15.0f * static_cast<float>(n);
            obj_zorder[d] = 100 + d;
        }
}
Scene* decoratedRoom() {
    decorateWholeRoom();
    return P2_Room_Decoration::scene();
}
// Phase 3 in the fully decorated room.
Scene* decoratedMeal() {
    decorateWholeRoom();
    return P3_Eating_View::scene();
}
// The two fingers on the middle item turn around it and breathe in and out.
constexpr Vec2 kTurnCentre{480, 370};
void putTwoFingersOnItem() {
    Director::getInstance()->queueTouches(TouchPhase::Began,
                                          {{0, kTurnCentre - Vec2{40, 0}}, {1, kTurnCentre + Vec2{40, 0}}});
}
void turnWithTwoFingers(int frame) {
    float a = 0.05f * static_cast<float>(frame), r = 40.0f + 10.0f * std::sin(0.1f * static_cast<float>(frame));
    Vec2 arm{r * std::cos(a), r * std::sin(a)};
    Director::getInstance()->queueTouches(TouchPhase::Moved, {{0, kTurnCentre - arm}, {1, kTurnCentre + arm}});
}

// Phase 4 with a finger down on the first star of the first pattern: every frame moves it, so the
// rubber band is redrawn each frame.
Scene* phase4WithFirstPattern() {
    random::seed(1);  // the first number picks pattern 1
    return P4_Star_Puzzel::scene();
}
void putFingerOnFirstStar() {
    Director::getInstance()->queueTouches(TouchPhase::Began, {{0, {628, 607}}});
}
void dragRubberBand(int n) {
    Vec2 at = n % 2 ? Vec2{560, 560} : Vec2{566, 552};
    Director::getInstance()->queueTouches(TouchPhase::Moved, {{0, at}});
}
void playPhase5ToLightsOut();
void toRubbing();
void rub(int);

const GameScene kScenes[] = {
    {"splash", "SplashScreen", [] { return SplashScreen::scene(); }, 10, 40},
    {"loading", "LoadingScene", [] { return LoadingScene::createScene(); }, 60, 60},
    {"main", "MainScreen", [] { return MainScreen::scene(); }, 300, 0},
    {"level", "Level_Screen1", [] { return Level_Screen1::scene(); }, 300, 0},
    {"phase1", "phase1_buildView", [] { return phase1_buildView::scene(); }, 0, 0},
    {"phase2", "P2_Room_Decoration", decoratedRoom, 600, 0, putTwoFingersOnItem, turnWithTwoFingers},
    {"phase3", "P3_Eating_View", decoratedMeal, 0, 0, toRubbing, rub},
    {"phase4", "P4_Star_Puzzel", phase4WithFirstPattern, 360, 0, putFingerOnFirstStar, dragRubberBand},
    // after the light is off: snoring, the sleep music, the hearts of the last kisses; 9 s until the phase is done
    {"phase5", "phase5_sleepingView", [] { return phase5_sleepingView::scene(); }, 0, 540, playPhase5ToLightsOut},
};

void freshEngine() { freshGameEngine(); }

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

P3_Eating_View* runningMeal() {
    for (auto* c : Director::getInstance()->getRunningScene()->getChildren())
        if (auto* l = dynamic_cast<P3_Eating_View*>(c)) return l;
    return nullptr;
}

// The meal on to its napkin: the glass to Girl_1, then the napkin held on the dog's face.
void toRubbing() {
    auto seconds = [](double t) { frames(static_cast<int>(t * 60)); };
    seconds(2.3);
    P3_Eating_View* meal = runningMeal();
    meal->askedChar = 1;
    meal->askedItem = 5;
    auto* d = Director::getInstance();
    d->queueTouches(TouchPhase::Began, {{0, meal->glassHome}});
    frames(1);
    d->queueTouches(TouchPhase::Moved, {{0, {317, 338}}});
    frames(1);
    seconds(3.6);
    d->queueTouches(TouchPhase::Began, {{0, meal->napkinRest}});
}

// One rubbing move on the dog's face; the dirt comes back before the face would count as clean.
void rub(int) {
    P3_Eating_View* meal = runningMeal();
    if (meal->faceMarker[2]->getOpacity() < 160) meal->faceMarker[2]->setOpacity(255);
    static bool side = false;
    side = !side;
    Director::getInstance()->queueTouches(TouchPhase::Moved, {{0, {side ? 509.0f : 513.0f, 292}}});
}

void touch(TouchPhase phase, Vec2 p) {
    Director::getInstance()->queueTouches(phase, {{0, p}});
    frames(1);
}

// Phase 5 up to the light switch: the blanket, seven kisses, the music toy.
void playPhase5ToLightsOut() {
    frames(200);
    touch(TouchPhase::Began, {515, 250});
    touch(TouchPhase::Moved, {515, 400});
    touch(TouchPhase::Ended, {515, 400});
    for (Vec2 p : {Vec2{348, 383}, {375, 422}, {400, 383}, {507, 428}, {617, 381}, {643, 421}, {669, 382}}) {
        touch(TouchPhase::Began, {139, 436});
        touch(TouchPhase::Moved, p);
        touch(TouchPhase::Ended, p);
    }
    tap({798, 436});
    frames(60);
    tap({74, 490});
    frames(60);
    for (Node* c : Director::getInstance()->getRunningScene()->getChildren())
        if (auto* view = dynamic_cast<phase5_sleepingView*>(c))
            if (view->sleepStep != 8) std::fprintf(stderr, "phase 5 stopped at step %d, not after the light\n", view->sleepStep);
}

// Runs a scene until it is in its steady state; phase 1 is played through to its finale, the
// other phases get their fingers down once settled.
void runToSteadyState(const GameScene& s) {
    Director::getInstance()->runWithScene(s.make());
    frames(1);
    if (s.begin) {
        frames(s.settleFrames);
        s.begin();
        frames(1);
        if (std::string(s.name) == "phase4")
            for (Node* c : Director::getInstance()->getRunningScene()->getChildren())
                if (auto* p = dynamic_cast<P4_Star_Puzzel*>(c); p && !p->drawing) std::abort();  // no stroke: measures nothing
        return;
    }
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

// The frame a scene arrives in, its pictures decoded in it (cold) or read ahead first as its
// button does: its load list decoded by the worker during the wait before the switch (here: until
// it is idle, then one frame for the hand-over), so the switch frame only takes the results. Either way the scene before it and its pictures are gone.
void sceneSwitch(benchmark::State& state, const GameScene& s, bool readFirst) {
    freshEngine();
    auto* d = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        d->replaceScene(Scene::create());
        frames(1);
        TextureCache::instance().clear();
        if (readFirst) {
            preloadNextScene(s.layer);
            while (!DecodeWorker::instance().idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
            frames(1);
        }
        state.ResumeTiming();
        d->replaceScene(s.make());
        d->mainLoop(1.0f / 60);
    }
    d->reset();
}
void BM_SceneSwitch(benchmark::State& state, const GameScene& s) { sceneSwitch(state, s, false); }
void BM_SceneSwitchPreloaded(benchmark::State& state, const GameScene& s) { sceneSwitch(state, s, true); }

void BM_SceneFrame(benchmark::State& state, const GameScene& s) {
    freshEngine();
    runToSteadyState(s);
    DrawList list;
    auto* d = Director::getInstance();
    int n = 0;
    for (auto _ : state) {
        if (s.eachFrame) s.eachFrame(n++);
        d->mainLoop(1.0f / 60);
        list.clear();
        d->getRunningScene()->visit(list, AffineTransform::identity());
    }
    state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
    if (std::string(s.name) == "phase3") state.counters["held"] = runningMeal()->dragging[6][0];  // 1: the napkin rubbed throughout
    d->reset();
}

// Every decoded picture gone, the particle definitions holding theirs too: the next are decoded
// with the savings as they are set now.
void forgetPictures() {
    ParticleLoader::instance().clear();
    TextureCache::instance().clear();
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A steady frame of a scene drawn off-screen at 1024 x 768, the pictures decoded afresh with the
// savings as asked. process_cpu_ms counts every thread (the software rasteriser's too): the
// frame's whole cost to the machine.
void BM_GameFrame(benchmark::State& state, const GameScene& s, bool savings) {
    desktop::VideoOptions options;
    options.surface = desktop::Surface::Offscreen;
    std::string error;
    auto surface = desktop::DesktopWindow::open(nullptr, options, error);
    if (!surface || !surface->draws()) {
        state.SkipWithError(surface ? "nothing is drawn off-screen here" : error.c_str());
        return;
    }
    const bool before = drawSavings::enabled();
    drawSavings::setEnabled(savings);
    freshEngine();
    forgetPictures();
    runToSteadyState(s);
    auto* d = Director::getInstance();
    const auto& gl = surface->renderer().functions();
    uint32_t pixel = 0;
    auto frame = [&](int n) {
        if (s.eachFrame) s.eachFrame(n);
        d->mainLoop(1.0f / 60);
        surface->drawFrame();
        // Reading a pixel waits for the rasteriser, so the time is the whole frame's.
        gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        surface->present();
    };
    int n = 0;
    for (int i = 0; i < 3; ++i) frame(n++);  // the pictures uploaded
    vellum_bench::FrameCounters counters;
    double quads = 0, exact = 0, calls = 0, overdraw = 0, blended = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        frame(n++);
        const DrawList& list = surface->drawList();
        quads += static_cast<double>(list.stats().quads);
        exact += static_cast<double>(list.stats().exactQuads);
        calls += static_cast<double>(list.drawCalls());
        overdraw += list.overdraw();
        blended += list.blended();
    }
    const double frames = static_cast<double>(state.iterations());
    counters.report(state);
    if (frames > 0) {
        state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuStart) * 1000.0 / frames;
        state.counters["quads"] = quads / frames;
        state.counters["exact_quads"] = exact / frames;
        state.counters["draw_calls"] = calls / frames;
        state.counters["overdraw"] = overdraw / frames;
        state.counters["blended"] = blended / frames;
    }
    state.counters["textures_mb"] = static_cast<double>(TextureCache::instance().memoryUsage()) / (1024.0 * 1024.0);
    d->reset();
    forgetPictures();
    drawSavings::setEnabled(before);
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
        benchmark::RegisterBenchmark((std::string("BM_SceneSwitchPreloaded/") + s.name).c_str(),
                                     BM_SceneSwitchPreloaded, s)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);  // each waits for a whole decode outside the timing
        auto* frame = benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + s.name).c_str(), BM_SceneFrame, s)
                          ->Unit(benchmark::kMicrosecond);
        if (s.steadyFrames) frame->Iterations(s.steadyFrames);
    }
    for (const auto& s : kScenes)
        for (bool savings : {true, false}) {
            auto* b = benchmark::RegisterBenchmark(
                (std::string("BM_GameFrame/") + s.name + (savings ? "/savings" : "/plain")).c_str(),
                [&s, savings](benchmark::State& state) { BM_GameFrame(state, s, savings); });
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            // A scene that moves on by itself is measured within its steady stretch.
            b->Iterations(s.steadyFrames ? std::min(s.steadyFrames, 300) : 300);
        }
    for (const char* name : {"main", "level"})
        for (const auto& s : kScenes)
            if (std::string(s.name) == name)
                benchmark::RegisterBenchmark((std::string("BM_DrawList/") + s.name).c_str(), BM_DrawListScene, s)
                    ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
