#pragma once
// The stress scene of StressContent.h built with vellum, for the native benchmarks and the same
// scene in the browser (bench/web/): the sprites with their actions and the particle fountain,
// its picture looked up as stress::kParticlePicture. Not yet running.
namespace vellum {
class Scene;
}

namespace stress {
vellum::Scene* makeScene(int sprites);
}
