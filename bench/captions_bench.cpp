// Captions: BM_CaptionShow is one voice line's caption from the effect call to its first frame
// (the wrapped layout, the box, the text's picture, the draw list); BM_CaptionFrame/<scene>/off
// and /on are one steady frame of a phase without and with a caption standing.
#include <benchmark/benchmark.h>

#include <string>

#include "GameEngine.h"
#include "common/Globals.h"
#include "director/Director.h"
#include "media/AudioEngine.h"
#include "media/FileLookup.h"
#include "media/SettingsStore.h"
#include "phases/phase3/P3_Eating_View.h"
#include "phases/phase5/phase5_sleepingView.h"
#include "render/DrawList.h"
#include "scene/Scene.h"
#include "toolkit/CaptionTable.h"
#include "toolkit/Captions.h"
#include "toolkit/Sound.h"

using namespace vellum;

namespace {

void freshEngine() {
    freshGameEngine();
    Captions::instance().attach();
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
}

void BM_CaptionShow(benchmark::State& state) {
    freshEngine();
    Director::getInstance()->runWithScene(Scene::create());
    frames(1);
    Captions::instance().setEnabled(true);
    auto rows = captionTable();
    DrawList list;
    size_t n = 0;
    for (auto _ : state) {
        // Each line in turn, so no text's picture is ready made.
        sound::play(rows[n++ % rows.size()].file);
        list.clear();
        Director::getInstance()->getRunningScene()->visit(list, AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
        state.PauseTiming();
        sound::stopAll();
        AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    Captions::instance().setEnabled(false);
    Director::getInstance()->reset();
}
BENCHMARK(BM_CaptionShow)->Unit(benchmark::kMicrosecond);

struct Phase {
    const char* name;
    Scene* (*make)();
    int settleFrames;
};
const Phase kPhases[] = {
    {"phase3", [] { return P3_Eating_View::scene(); }, 300},
    {"phase5", [] { return phase5_sleepingView::scene(); }, 300},
};

// The longest caption stands for the whole run: its line loops.
void BM_CaptionFrame(benchmark::State& state, const Phase& p, bool withCaption) {
    freshEngine();
    Director::getInstance()->runWithScene(p.make());
    frames(p.settleFrames);
    Captions::instance().setEnabled(withCaption);
    sound::stopAll();
    sound::play("AHA THIS FURNITURE LOOKS VERY NICE .mp3", true);
    frames(1);
    if (withCaption != (Captions::instance().current() != nullptr)) state.SkipWithError("the caption is not as asked");
    auto* d = Director::getInstance();
    DrawList list;
    for (auto _ : state) {
        d->mainLoop(1.0f / 60);
        list.clear();
        d->getRunningScene()->visit(list, AffineTransform::identity());
    }
    state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
    Captions::instance().setEnabled(false);
    d->reset();
}

const bool registered = [] {
    for (const auto& p : kPhases)
        for (bool on : {false, true})
            benchmark::RegisterBenchmark((std::string("BM_CaptionFrame/") + p.name + (on ? "/on" : "/off")).c_str(),
                                         BM_CaptionFrame, p, on)
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
