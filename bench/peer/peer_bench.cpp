// BM_PeerFrame/{vertexarray,sprites}/<sprites>: the stress scene drawn by the peer library, a frame
// at a time (step, draw, read a pixel back), reporting what BM_OffscreenFrame/stress/<sprites>
// reports for ours. The peer draws through GLX, so these need an X display (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <string>

#include "FrameCounters.h"
#include "PeerStress.h"
#include "StressContent.h"

namespace {

void peerFrames(benchmark::State& state, peer::DrawMode mode) {
    if (!peer::displayAvailable()) {
        state.SkipWithError("the peer library needs an X display (run under xvfb-run -a)");
        return;
    }
    peer::StressScene scene;
    std::string error;
    if (!scene.open(static_cast<int>(state.range(0)), std::string(FIXTURE_DIR) + "/particles/" + stress::kParticlePicture,
                    error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        scene.step(stress::kFrameSeconds);
        scene.draw(mode);
        scene.finishFrame();
    }
    counters.report(state);
    state.counters["particles"] = static_cast<double>(scene.particleCount());
}

void BM_PeerFrame_vertexarray(benchmark::State& state) { peerFrames(state, peer::DrawMode::VertexArrays); }
void BM_PeerFrame_sprites(benchmark::State& state) { peerFrames(state, peer::DrawMode::Sprites); }

void spriteCounts(benchmark::internal::Benchmark* b) {
    for (int sprites : stress::kSpriteCounts) b->Arg(sprites);
}

}  // namespace

BENCHMARK(BM_PeerFrame_vertexarray)
    ->Name("BM_PeerFrame/vertexarray")
    ->Apply(spriteCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PeerFrame_sprites)->Name("BM_PeerFrame/sprites")->Apply(spriteCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
