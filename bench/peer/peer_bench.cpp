// BM_PeerFrame/{vertexarray,sprites}/<sprites>: the stress scene drawn by the peer library, a frame
// at a time (step, draw, read a pixel back), reporting what BM_OffscreenFrame/stress/<sprites>
// reports for ours; BM_PeerOwnWork/<sprites> beside BM_StressOwnWork/<sprites>. The peer draws through GLX, so these need an X display (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <string>

#include "FrameCounters.h"
#include "PeerStress.h"
#include "StressContent.h"

namespace {

// The stress scene with the benchmark's sprite count; false (and the benchmark skipped) without it.
bool openScene(benchmark::State& state, peer::StressScene& scene) {
    if (!peer::displayAvailable()) {
        state.SkipWithError("the peer library needs an X display (run under xvfb-run -a)");
        return false;
    }
    std::string error;
    if (!scene.open(static_cast<int>(state.range(0)), std::string(FIXTURE_DIR) + "/particles/" + stress::kParticlePicture,
                    error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void peerFrames(benchmark::State& state, peer::DrawMode mode) {
    peer::StressScene scene;
    if (!openScene(state, scene)) return;
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        counters.ownBegins();
        scene.step(stress::kFrameSeconds);
        scene.fillVertices(mode);
        counters.ownEnds();
        scene.draw(mode);
        scene.finishFrame();
    }
    counters.report(state);
    state.counters["particles"] = static_cast<double>(scene.particleCount());
}

// The peer program's own work in a frame, without the draws: what BM_StressOwnWork measures for ours.
void BM_PeerOwnWork(benchmark::State& state) {
    peer::StressScene scene;
    if (!openScene(state, scene)) return;
    for (auto _ : state) {
        scene.step(stress::kFrameSeconds);
        scene.fillVertices(peer::DrawMode::VertexArrays);
    }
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
BENCHMARK(BM_PeerOwnWork)->Name("BM_PeerOwnWork")->Apply(spriteCounts)->Unit(benchmark::kMicrosecond);
