// Drawing cost: BM_DrawList/<scene> is the CPU work of turning a scene into its draw list;
// BM_OffscreenFrame/stress/<sprites> is a whole frame of the stress scene (StressContent.h) drawn
// off-screen by the desktop window's ES 2 renderer: frames per second without a display and the
// main thread's CPU per frame, the figures BM_PeerFrame reports for the peer library drawing the
// same scene.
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
    // Decoded afresh each run: an earlier run's renderer let go of the cached pixels once it had
    // uploaded them, and its uploads went with it, so a new surface would draw the particles bare.
    TextureCache::instance().clear();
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

void offscreenFrames(benchmark::State& state, int sprites) {
    desktop::VideoOptions options;
    options.surface = desktop::Surface::Offscreen;
    std::string error;
    auto surface = desktop::DesktopWindow::open(nullptr, options, error);
    if (!surface || !surface->draws()) {
        state.SkipWithError(surface ? "nothing is drawn off-screen here" : error.c_str());
        return;
    }
    buildStressScene(sprites, /*skeletons=*/false);
    auto* d = Director::getInstance();
    auto& renderer = surface->renderer();
    const auto& gl = renderer.functions();
    int width = 0, height = 0;
    surface->video().drawableSize(width, height);
    // The window's frame in its two halves: the scene into a draw list (the engine's own work),
    // then the list to GL (the driver's).
    DrawList list;
    list.setCollectArea(true);  // as the window's
    uint32_t pixel = 0;
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        counters.ownBegins();
        d->mainLoop(stress::kFrameSeconds);
        list.clear();
        list.setViewport(d->getWinSize(), width, height);
        d->getRunningScene()->visit(list, AffineTransform::identity());
        counters.ownEnds();
        renderer.clear({0, 0, 0, 255});
        renderer.draw(list, d->getWinSize(), width, height);
        renderer.endFrame();
        // Reading a pixel waits for the rasteriser, so the time is the whole frame's.
        gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        surface->present();
    }
    counters.report(state);
    state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
    state.SetLabel(surface->video().description() + " 1024x768");
    d->reset();
}

const bool registeredOffscreenFrames = [] {
    for (int sprites : stress::kSpriteCounts)
        benchmark::RegisterBenchmark(("BM_OffscreenFrame/stress/" + std::to_string(sprites)).c_str(),
                                     [sprites](benchmark::State& state) { offscreenFrames(state, sprites); })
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
