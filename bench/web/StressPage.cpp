// build-web/site/stress.js: the benchmarks' stress scene (bench/StressScene.h) in the page, drawn
// each animation frame by the engine's ES 2 renderer on WebGL, as BM_OffscreenFrame/stress draws
// it natively. The page (stress.html) times each frame on the main thread.
#include <emscripten.h>

#include "../StressContent.h"
#include "../StressScene.h"
#include "WebCanvas.h"
#include "director/Director.h"
#include "media/FileLookup.h"

namespace {
web::WebCanvas* g_canvas = nullptr;
}

extern "C" {
// One frame: a step of game time and the draw, what the page times.
EMSCRIPTEN_KEEPALIVE void stress_frame() {
    vellum::Director::getInstance()->mainLoop(stress::kFrameSeconds);
    g_canvas->drawFrame();
}
}

int main(int argc, char** argv) {
    int sprites = argc > 1 ? std::atoi(argv[1]) : 2000;
    auto* d = vellum::Director::getInstance();
    d->setView(std::make_unique<vellum::View>());
    d->getView()->setDesignResolutionSize(stress::kWidth, stress::kHeight, vellum::ResolutionPolicy::ExactFit);
    vellum::FileLookup::instance().setSearchPaths({"/stress"});
    static web::WebCanvas canvas;
    if (!canvas.open("#canvas")) return 1;
    g_canvas = &canvas;
    d->runWithScene(stress::makeScene(sprites));
    for (int i = 0; i < stress::kSettleFrames; ++i) d->mainLoop(stress::kFrameSeconds);
    return 0;
}
