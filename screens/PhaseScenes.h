#pragma once
// The scene factory of each play phase, by level number (1 to 5; null for any other number).
namespace vellum {
class Scene;
}

using PhaseSceneFactory = vellum::Scene* (*)();
PhaseSceneFactory phaseScene(int level);
