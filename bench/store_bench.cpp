// The settings store on the frame: BM_StoreSwitches/<size>/<mode> is one frame in which the caption
// switch is flipped 1,000 times, each a set and a flush as the host's call does, with a store of
// the game's dozen keys or of 900 KB; "at_once" writes and syncs the whole store at every flush,
// "behind" (the game's store) appends the change to the journal and leaves the rewrite to the
// store's writer. BM_StoreForeground is one background/foreground pair's flushes, as GameApp does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "media/SettingsStore.h"

using namespace vellum;

namespace {

// A folder of its own, as the game's store has (the writer looks through the folder for journals).
std::string scratch() {
    auto folder = std::filesystem::temp_directory_path() / ("plumwick-store-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "settings.xml").string();
}

void fill(SettingsStore& store, bool big) {
    for (const char* k : {"SpineIndex", "SpineResetData", "AdScaleRatio", "Scale_Ratio", "Captions", "Ad_Gravity_Bottom"})
        store.setInt(k, 1);
    if (big)  // 900 KB in 90 strings of 10 KB: near the largest a store may be (1 MB)
        for (int i = 0; i < 90; ++i) store.setString(std::to_string(100000 + i), std::string(10000, 'd'));
    store.flush();
    store.waitForWrites();
}

void cleanUp(const std::string& path) { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); }

void BM_StoreSwitches(benchmark::State& state) {
    const bool big = state.range(0) != 0, behind = state.range(1) != 0;
    std::string path = scratch();
    cleanUp(path);
    {
        SettingsStore store(path);
        store.writeBehind(behind);
        fill(store, big);
        bool on = false;
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i) {
                store.setBool("Captions", on = !on);
                store.flush();
            }
            state.PauseTiming();
            store.waitForWrites();  // the writer's work is off the frame
            state.ResumeTiming();
        }
    }
    cleanUp(path);
}
BENCHMARK(BM_StoreSwitches)
    ->ArgNames({"big", "behind"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_StoreForeground(benchmark::State& state) {
    const bool behind = state.range(0) != 0;
    std::string path = scratch();
    cleanUp(path);
    {
        SettingsStore store(path);
        store.writeBehind(behind);
        fill(store, true);
        for (auto _ : state) {
            store.setBool("isResumeOnLangChange", false);
            store.flush();
            store.setBool("isResumeOnLangChange", true);
            store.flush();
            state.PauseTiming();
            store.waitForWrites();
            state.ResumeTiming();
        }
    }
    cleanUp(path);
}
BENCHMARK(BM_StoreForeground)->ArgNames({"behind"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
