// Switching the language while a phase runs: BM_LanguageSwitch/<backend> is the frame in which the
// language changes (kept in the store, flushed) and the next voice line starts in it, with its
// caption. Each iteration takes a line and a language not played before, so the line is read (the
// mixer: decoded) when it first plays, as every line is. slowest_frame_ms is the worst of them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "GameEngine.h"
#include "director/Director.h"
#include "media/AudioSdlMixer.h"
#include "phases/phase5/phase5_sleepingView.h"
#include "render/DrawList.h"
#include "scene/Scene.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Captions.h"
#include "toolkit/Sound.h"
#include "toolkit/VoiceLanguage.h"

using namespace vellum;

namespace {

void BM_LanguageSwitch(benchmark::State& state, bool mixer) {
    freshGameEngine();
    if (mixer) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // decodes as on a device, plays to nowhere
        AudioEngine::instance().setBackend(SdlMixerAudioBackend::open());
    }
    Captions::instance().attach();
    auto* d = Director::getInstance();
    d->runWithScene(phase5_sleepingView::scene());
    for (int i = 0; i < 300; ++i) d->mainLoop(1.0f / 60);
    Captions::instance().setEnabled(true);
    auto rows = captionTable();
    DrawList list;
    double slowest = 0;
    size_t n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        VoiceLanguage::instance().cycle();
        sound::play(rows[(n++ / kLanguageCount) % rows.size()].file);
        d->mainLoop(1.0f / 60);
        list.clear();
        d->getRunningScene()->visit(list, AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_frame_ms"] = slowest;
    Captions::instance().setEnabled(false);
    VoiceLanguage::instance().reset();
    d->reset();
    AudioEngine::instance().reset();
}

const bool registered = [] {
    // Every line in every language once.
    const auto cold = static_cast<benchmark::IterationCount>(captionTable().size() * kLanguageCount);
    for (bool mixer : {false, true})
        benchmark::RegisterBenchmark(mixer ? "BM_LanguageSwitch/mixer" : "BM_LanguageSwitch/recording", BM_LanguageSwitch,
                                     mixer)
            ->Iterations(cold)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
