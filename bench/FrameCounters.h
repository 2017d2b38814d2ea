#pragma once
#include <benchmark/benchmark.h>

#include <ctime>

namespace vellum_bench {

// What a whole-frame benchmark reports, ours and the peer's alike: frames per second of real
// time, and the CPU the main thread spent per frame (the driver's rasteriser threads excluded).
class FrameCounters {
public:
    FrameCounters() : startCpu_(threadCpuSeconds()) {}
    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        if (frames > 0) state.counters["main_cpu_ms"] = (threadCpuSeconds() - startCpu_) * 1000.0 / frames;
    }

private:
    static double threadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double startCpu_;
};

}  // namespace vellum_bench
