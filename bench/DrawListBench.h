#pragma once
#include <benchmark/benchmark.h>

#include "director/Director.h"
#include "render/DrawList.h"
#include "scene/Scene.h"

namespace vellum_bench {

// The CPU side of drawing one frame: the running scene's traversal, transforms, vertices and
// batching into a draw list. Game time (actions, particles, skeletons) advances one frame between
// iterations, untimed. Reports the frame's draw calls and triangles.
inline void measureDrawList(benchmark::State& state) {
    auto* d = vellum::Director::getInstance();
    vellum::DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        d->mainLoop(1.0f / 60);
        list.clear();
        state.ResumeTiming();
        if (auto* scene = d->getRunningScene()) scene->visit(list, vellum::AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
    state.counters["triangles"] = static_cast<double>(list.triangleCount());
}

}  // namespace vellum_bench
