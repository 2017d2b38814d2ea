// build-web/site/stress.js: the benchmarks' stress scene (bench/StressScene.h) in the page, drawn
// each animation frame through the host contract by the engine's ES 2 renderer on WebGL, as
// BM_OffscreenFrame/stress draws it natively. The page (stress.html) times each frame on the main
// thread.
#include <emscripten.h>

#include "../StressContent.h"
#include "../StressScene.h"
#include "WebCanvas.h"
#include "director/Application.h"
#include "director/Director.h"
#include "host/HostContract.h"
#include "media/FileLookup.h"

namespace {
class StressApp : public vellum::Application {
public:
    int sprites = 2000;
    bool onLaunchFinished() override {
        auto* d = vellum::Director::getInstance();
        d->getView()->setDesignResolutionSize(stress::kWidth, stress::kHeight, vellum::ResolutionPolicy::ExactFit);
        d->runWithScene(stress::makeScene(sprites));
        return true;
    }
};
StressApp g_app;
vellum::HostContract* g_host = nullptr;
}  // namespace

extern "C" {
// One frame: a step of game time and the draw, what the page times.
EMSCRIPTEN_KEEPALIVE void stress_frame() { g_host->step(stress::kFrameSeconds); }
}

int main(int argc, char** argv) {
    g_app.sprites = argc > 1 ? std::atoi(argv[1]) : 2000;
    vellum::FileLookup::instance().setSearchPaths({"/stress"});
    static vellum::HostContract host([]() -> vellum::Application& { return g_app; });
    static web::WebCanvas canvas;
    if (!canvas.open("#canvas", host)) return 1;
    host.launch();
    g_host = &host;
    for (int i = 0; i < stress::kSettleFrames; ++i) host.step(stress::kFrameSeconds, vellum::HostContract::Draw::No);
    return 0;
}
