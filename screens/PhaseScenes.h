#pragma once
// The scene factory of each play phase, by level number (1 to 5). A phase not built yet is null.
namespace vellum {
class Scene;
}

using PhaseSceneFactory = vellum::Scene* (*)();
PhaseSceneFactory phaseScene(int level);
