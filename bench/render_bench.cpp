// Drawing cost: BM_DrawList/<scene> is the CPU work of turning a scene into its draw list;
// BM_OffscreenFrame/stress is a whole frame drawn off-screen with SDL's GL renderer (or its software
// one where there is no GL; /software asks for that one), i.e. frames per second without a display.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "DrawListBench.h"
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

// 2,000 sprites of four pictures, each running actions; two animated skeletons; a particle system
// holding about 1,000 live particles.
void buildStressScene() {
    auto* d = Director::getInstance();
    d->reset();
    d->getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    FileLookup::instance().setSearchPaths({std::string(BUILD_DIR) + "/assets", std::string(FIXTURE_DIR) + "/spine",
                                           std::string(FIXTURE_DIR) + "/particles"});
    auto* scene = Scene::create();
    Texture* pictures[4];
    for (int p = 0; p < 4; ++p) {
        std::vector<uint8_t> px(32 * 32 * 4, static_cast<uint8_t>(60 * p + 40));
        pictures[p] = Texture::createWithPixels(32, 32, std::move(px), "stress" + std::to_string(p));
    }
    for (int i = 0; i < 2000; ++i) {
        // Runs of the same picture, as a screen of repeated decorations has them.
        auto* s = Sprite::createWithTexture(pictures[(i / 500) % 4]);
        s->setPosition(static_cast<float>((i * 37) % 1024), static_cast<float>((i * 53) % 768));
        s->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {12, 0}), RotateBy::create(0.5f, 45), MoveBy::create(0.5f, {-12, 0}))));
        scene->addChild(s);
    }
    for (int i = 0; i < 2; ++i) {
        Character c = characterAt(i);
        auto* skeleton = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 0.5f);
        skeleton->setPosition(300.0f + 400.0f * i, 150);
        skeleton->setAnimation(0, c.animation, true);
        scene->addChild(skeleton);
    }
    auto sparks = std::make_shared<ParticleDefinition>();
    sparks->maxParticles = 1000;
    sparks->life = 2;
    sparks->angleVar = 180;
    sparks->speed = 80;
    sparks->startSize = 16;
    sparks->textureFile = "dot.png";
    sparks->texture = TextureCache::instance().addImage("dot.png");
    auto* system = ParticleSystem::createWithDefinition(sparks, "stress");
    system->setPosition(512, 384);
    scene->addChild(system);

    d->runWithScene(scene);
    for (int i = 0; i < 150; ++i) d->mainLoop(1.0f / 60);  // the particles fill up
}

void BM_DrawList_stress(benchmark::State& state) {
    buildStressScene();
    vellum_bench::measureDrawList(state);
    Director::getInstance()->reset();
}

void offscreenFrames(benchmark::State& state, bool software) {
    desktop::VideoOptions options;
    options.surface = desktop::Surface::Offscreen;
    options.software = software;
    std::string error;
    auto surface = desktop::DesktopWindow::open(nullptr, options, error);
    if (!surface) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildStressScene();
    auto* d = Director::getInstance();
    SDL_Rect corner{0, 0, 1, 1};
    uint32_t pixel = 0;
    for (auto _ : state) {
        d->mainLoop(1.0f / 60);
        surface->drawFrame();
        // Reading a pixel waits for the rasteriser, so the time is the whole frame's.
        SDL_RenderReadPixels(surface->video().renderer(), &corner, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        surface->present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(surface->renderer().drawList().drawCalls());
    state.SetLabel(surface->video().rendererName() + " 1024x768");
    d->reset();
}

void BM_OffscreenFrame_stress(benchmark::State& state) { offscreenFrames(state, false); }
void BM_OffscreenFrame_stress_software(benchmark::State& state) { offscreenFrames(state, true); }

}  // namespace

BENCHMARK(BM_DrawList_stress)->Name("BM_DrawList/stress")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffscreenFrame_stress)->Name("BM_OffscreenFrame/stress")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffscreenFrame_stress_software)
    ->Name("BM_OffscreenFrame/stress/software")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
