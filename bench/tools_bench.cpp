// The developer tools: BM_RecordFrameInput is what --record adds to a frame with input (a two-finger
// move written and flushed), as a share of a 1/60 s frame (target: under 1 %);
// BM_CheckAssetsPack is --check-assets over the generated pack (target: under 2 s on one core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "app/assetcheck/AssetCheck.h"
#include "sim/InputRecorder.h"

static void BM_RecordFrameInput(benchmark::State& state) {
    std::string path = "/tmp/plumwick-record-bench-" + std::to_string(::getpid()) + ".play";
    vellum::InputRecorder recorder;
    long frame = 0;
    std::string error;
    if (!recorder.open(path, 1, [&frame] { return frame; }, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<vellum::EventDispatcher::TouchPoint> fingers = {{0, {512.25f, 384.5f}}, {1, {411.75f, 333.125f}}};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        fingers[0].second.x += 1, fingers[1].second.x -= 1;
        recorder.touches(vellum::TouchPhase::Moved, fingers);
    }
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["percent_of_frame"] = perFrame * 60 * 100;
    recorder.finish();
    std::remove(path.c_str());
}
BENCHMARK(BM_RecordFrameInput)->Unit(benchmark::kMicrosecond);

static void BM_CheckAssetsPack(benchmark::State& state) {
    for (auto _ : state) {
        auto rows = assetcheck::checkFolder(BUILD_DIR "/assets");
        if (!rows.empty()) state.SkipWithError("the generated pack has problems");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CheckAssetsPack)->Unit(benchmark::kMillisecond)->Iterations(3);
