// The phone's host (hosts/device) on a real OpenGL ES 2.0 context (Mesa's EGL, no display), in
// phase 1 played to its colouring panel:
// - BM_ContextRecreate/phase1: every GL resource made again after the context was lost (programs,
//   buffers, each picture from its kept pixels), finished by the driver; the target is one frame.
// - BM_PhoneFrame/phase1 and BM_DesktopFrame/phase1, side by side: one frame through the host
//   contract as the phone drives it (what the drawFrame native runs) and through the desktop's
//   off-screen window (the same contract and renderer on its own ES context, through SDL's
//   off-screen driver), each waiting for its pixels, at 1024 x 768.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>

#include <memory>

#include "EglPbuffer.h"
#include "FrameCounters.h"
#include "GameEngine.h"
#include "desktop/DesktopWindow.h"
#include "director/Application.h"
#include "host/HostContract.h"
#include "media/Texture.h"
#include "phases/phase1/phase1_buildView.h"
#include "scene/Scene.h"

namespace {

void* glProc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
constexpr int64_t kFrameNanos = 16666667;

// Phase 1 as the first scene, at the moment its houses are built and the colour panel is in.
class Phase1App : public vellum::Application {
public:
    bool onLaunchFinished() override {
        vellum::Director::getInstance()->runWithScene(phase1_buildView::scene());
        return true;
    }
};

struct PhoneSession {
    egl_test::EglPbuffer context;
    Phase1App app;
    vellum::HostContract host{[this]() -> vellum::Application& { return app; }};
    int64_t now = 1000000000;

    bool open(std::string& error) {
        freshGameEngine();
        vellum::TextureCache::instance().clear();  // decoded afresh: an earlier run let go of their pixels
        if (!context.create(1024, 768, error)) return false;
        host.surfaceCreated(glProc);
        host.launch();
        host.surfaceChanged(1024, 768);
        tapAt(512, 384, 200);  // the first house
        for (vellum::Vec2 p : {vellum::Vec2{579, 209}, {415, 391}, {416, 384}, {328, 386}, {430, 690}}) tapAt(p.x, p.y, 126);
        frames(120);
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.frame(now += kFrameNanos);
    }
    // A tap at a design point after `wait` frames (1024 x 768: pixels are points, rows from the top).
    void tapAt(float x, float y, int wait) {
        frames(wait);
        host.touches(vellum::TouchPhase::Began, {{0, x, 768 - y}});
        frames(1);
        host.touches(vellum::TouchPhase::Ended, {{0, x, 768 - y}});
        frames(1);
    }
    ~PhoneSession() { vellum::Director::getInstance()->reset(); }
};

void BM_ContextRecreate(benchmark::State& state) {
    PhoneSession s;
    std::string error;
    if (!s.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.context.destroy();
        if (!s.context.create(1024, 768, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        s.host.surfaceCreated(glProc);
        s.host.renderer().functions().glFinish();
    }
    state.counters["textures"] = static_cast<double>(s.host.renderer().texturesRecreated());
    state.counters["kept_mb"] = static_cast<double>(s.host.renderer().textures().keptBytes()) / (1024.0 * 1024.0);
}

void BM_PhoneFrame(benchmark::State& state) {
    PhoneSession s;
    std::string error;
    if (!s.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto& gl = s.host.renderer().functions();
    gl.glFinish();  // the frames on the way here are drawn before the clock starts
    uint32_t pixel = 0;
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        s.host.frame(s.now += kFrameNanos);
        gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);  // waits for the rasteriser
    }
    counters.report(state);
}

void BM_DesktopFrame(benchmark::State& state) {
    freshGameEngine();
    vellum::TextureCache::instance().clear();
    Phase1App app;
    vellum::HostContract host([&app]() -> vellum::Application& { return app; },
                              vellum::gles2::PixelPolicy::ReleaseWhenCached);
    desktop::VideoOptions options;
    options.surface = desktop::Surface::Offscreen;
    std::string error;
    auto video = desktop::Video::open(options, error);
    auto surface = video ? desktop::DesktopWindow::around(&host, std::move(video)) : nullptr;
    if (!surface || !surface->draws()) {
        state.SkipWithError(surface ? "nothing is drawn off-screen here" : error.c_str());
        return;
    }
    host.launch();
    // The same moment of phase 1 as the phone's, every frame drawn on the way, as the desktop's
    // run steps them.
    int64_t now = 1000000000;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            host.frame(now += kFrameNanos);
            surface->present();
        }
    };
    auto tapAt = [&](float x, float y, int wait) {
        frames(wait);
        host.touches(vellum::TouchPhase::Began, {{0, x, 768 - y}});
        frames(1);
        host.touches(vellum::TouchPhase::Ended, {{0, x, 768 - y}});
        frames(1);
    };
    tapAt(512, 384, 200);
    for (vellum::Vec2 p : {vellum::Vec2{579, 209}, {415, 391}, {416, 384}, {328, 386}, {430, 690}}) tapAt(p.x, p.y, 126);
    frames(120);

    const auto& gl = surface->renderer().functions();
    uint32_t pixel = 0;
    vellum_bench::FrameCounters counters;
    for (auto _ : state) {
        host.frame(now += kFrameNanos);
        gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);  // waits for the rasteriser
        surface->present();
    }
    counters.report(state);
    surface.reset();
    vellum::Director::getInstance()->reset();
}

}  // namespace

BENCHMARK(BM_ContextRecreate)->Name("BM_ContextRecreate/phase1")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PhoneFrame)->Name("BM_PhoneFrame/phase1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesktopFrame)->Name("BM_DesktopFrame/phase1")->Unit(benchmark::kMillisecond)->UseRealTime();
