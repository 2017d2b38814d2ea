#include <benchmark/benchmark.h>

#include "base/Ref.h"
#include "media/FileLookup.h"
#include "media/Texture.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

using namespace vellum;

// Building a sprite from a picture already in the cache, as a screen built after a preload does;
// its release with the frame's pool is counted too. Target: under 5 us.
static void BM_TextureCacheWarm(benchmark::State& state) {
    FileLookup::instance().setSearchPaths({FIXTURE_DIR "/media"});
    TextureCache::instance().addImage("box_40x30.png");
    for (auto _ : state) {
        Sprite* s = Sprite::create("box_40x30.png");
        benchmark::DoNotOptimize(s);
        AutoreleasePool::current().drain();
    }
    TextureCache::instance().clear();
}
BENCHMARK(BM_TextureCacheWarm)->Unit(benchmark::kMicrosecond);

// Changing a label's text: measuring it anew (the picture is made when next drawn), in the pack's fonts.
static void BM_LabelSetString(benchmark::State& state) {
    FileLookup::instance().setSearchPaths({BUILD_DIR "/assets"});
    auto* label = Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    label->retain();
    AutoreleasePool::current().drain();
    bool flip = false;
    for (auto _ : state) {
        label->setString((flip = !flip) ? "It's BedTime..!!" : "Privacy Policy");
        benchmark::DoNotOptimize(label->getContentSize());
    }
    label->release();
}
BENCHMARK(BM_LabelSetString)->Unit(benchmark::kMicrosecond);
