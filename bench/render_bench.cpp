// Drawing cost: BM_DrawList/<scene> is the CPU work of turning a scene into its draw list;
// BM_OffscreenFrame/stress/<sprites> is a whole frame of the stress scene (StressContent.h) drawn
// off-screen with SDL's GL renderer (or its software one where there is no GL; /software asks for
// that one): frames per second without a display and the main thread's CPU per frame, the figures
// BM_PeerFrame reports for the peer library drawing the same scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "DrawListBench.h"
#include "FrameCounters.h"
#include "StressContent.h"
#include "StressScene.h"
#include "actions/Actions.h"
#include "desktop/DesktopWindow.h"
#include "director/Director.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "particles/ParticleSystem.h"
#include "scene/Sprite.h"
#include "spine/SkeletonAnimation.h"

using namespace vellum;

namespace {

// The asset pack's characters when the pack is built, else the test puppet.
struct Character {
    const char* json;
    const char* atlas;
    const char* animation;
};
Character characterAt(int i) {
    static const Character pack[] = {{"Builder.json", "Builder.atlas", "Hammer_Stair"},
                                     {"Girl_1.json", "Girl_1.atlas", "Ideal_Happy"}};
    static const Character puppet = {"puppet.json", "puppet.atlas", "wave"};
    return std::filesystem::exists(std::string(BUILD_DIR) + "/assets/Builder.json") ? pack[i % 2] : puppet;
}

// The stress scene with `sprites` sprites, each running its actions, and the particle fountain;
// with `skeletons`, two animated skeletons too (the peer has no skeletal animation to match them).
void buildStressScene(int sprites, bool skeletons) {
    auto* d = Director::getInstance();
    d->reset();
    d->getView()->setDesignResolutionSize(stress::kWidth, stress::kHeight, ResolutionPolicy::ExactFit);
    FileLookup::instance().setSearchPaths({std::string(BUILD_DIR) + "/assets", std::string(FIXTURE_DIR) + "/spine",
                                           std::string(FIXTURE_DIR) + "/particles"});
    auto* scene = stress::makeScene(sprites);
    for (int i = 0; skeletons && i < 2; ++i) {
        Character c = characterAt(i);
        auto* skeleton = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 0.5f);
        skeleton->setPosition(300.0f + 400.0f * i, 150);
        skeleton->setAnimation(0, c.animation, true);
        scene->addChild(skeleton);
    }
    d->runWithScene(scene);
    for (int i = 0; i < stress::kSettleFrames; ++i) d->mainLoop(stress::kFrameSeconds);
}

void BM_DrawList_stress(benchmark::State& state) {
    buildStressScene(2000, /*skeletons=*/true);
    vellum_bench::measureDrawList(state);
    Director::getInstance()->reset();
}

// The engine's own work in a frame of the stress scene, without a GL driver: one step of game
// time and the draw list, what own_cpu_ms counts in BM_OffscreenFrame/stress.
void BM_StressOwnWork(benchmark::State& state) {
    buildStressScene(static_cast<int>(state.range(0)), /*skeletons=*/false);
    auto* d = Director::getInstance();
    DrawList list;
    for (auto _ : state) {
        d->mainLoop(stress::kFrameSeconds);
        list.clear();
        d->getRunningScene()->visit(list, AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
    }
    d->reset();
}

void offscreenFrames(benchmark::State& state, int sprites, bool software,
                     desktop::DrawPath path = desktop::DrawPath::Shaders) {
    desktop::VideoOptions options;
    options.surface = desktop::Surface::Offscreen;
    options.software = software;
    options.draw = path;
    std::string error;
    auto surface = desktop::DesktopWindow::open(nullptr, options, error);
    if (!surface) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildStressScene(sprites, /*skeletons=*/false);
    auto* d = Director::getInstance();
    SDL_Rect corner{0, 0, 1, 1};
    uint32_t pixel = 0;
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        counters.ownBegins();
        d->mainLoop(stress::kFrameSeconds);
        surface->renderer().record(d->getRunningScene());
        counters.ownEnds();
        surface->renderer().submitRecorded();
        // Reading a pixel waits for the rasteriser, so the time is the whole frame's.
        SDL_RenderReadPixels(surface->video().renderer(), &corner, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        surface->present();
    }
    counters.report(state);
    state.counters["draw_calls"] = static_cast<double>(surface->renderer().drawList().drawCalls());
    const char* how = !surface->renderer().drawsDirectly()      ? ""
                      : surface->renderer().drawsWithShaders() ? " ES2 shaders"
                                                               : " fixed-function";
    state.SetLabel(surface->video().rendererName() + how + " 1024x768");
    d->reset();
}

void BM_OffscreenFrame_stress_software(benchmark::State& state) { offscreenFrames(state, 2000, true); }

// The shaders and the fixed-function path they replaced, one after the other at each size, so
// both see the same load: BM_OffscreenFrame/stress/N and BM_OffscreenFrame/stress_fixed/N.
const bool registeredOffscreenFrames = [] {
    for (int sprites : stress::kSpriteCounts)
        for (auto [name, path] : {std::pair{"BM_OffscreenFrame/stress/", desktop::DrawPath::Shaders},
                                  std::pair{"BM_OffscreenFrame/stress_fixed/", desktop::DrawPath::FixedFunction}})
            benchmark::RegisterBenchmark((name + std::to_string(sprites)).c_str(),
                                         [sprites, path](benchmark::State& state) {
                                             offscreenFrames(state, sprites, false, path);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return true;
}();

}  // namespace

BENCHMARK(BM_DrawList_stress)->Name("BM_DrawList/stress")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressOwnWork)
    ->Name("BM_StressOwnWork")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int sprites : stress::kSpriteCounts) b->Arg(sprites);
    })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffscreenFrame_stress_software)
    ->Name("BM_OffscreenFrame/stress/software")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
