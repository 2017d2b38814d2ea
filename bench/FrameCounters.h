#pragma once
#include <benchmark/benchmark.h>

#include <ctime>

namespace vellum_bench {

// The calling thread's CPU time.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What a whole-frame benchmark reports, ours and the peer's alike: frames per second of real
// time, the CPU the main thread spent per frame (the driver's rasteriser threads excluded), and
// the part of it spent outside the GL driver: stepping the scene and making its vertices. On a
// software GL the driver's part is most of the frame and the same for both, so own_cpu_ms is the
// figure that compares the two programs' own work.
class FrameCounters {
public:
    FrameCounters() : startCpu_(threadCpuSeconds()) {}

    // Brackets a stretch of the program's own work.
    void ownBegins() {
        ownStart_ = threadCpuSeconds();
        ownTimed_ = true;
    }
    void ownEnds() { own_ += threadCpuSeconds() - ownStart_; }

    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        if (frames <= 0) return;
        state.counters["main_cpu_ms"] = (threadCpuSeconds() - startCpu_) * 1000.0 / frames;
        if (ownTimed_) state.counters["own_cpu_ms"] = own_ * 1000.0 / frames;
    }

private:
    double startCpu_;
    double ownStart_ = 0, own_ = 0;
    bool ownTimed_ = false;
};

}  // namespace vellum_bench
