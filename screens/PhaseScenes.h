#pragma once
// The scene of each play phase, by level number (1 to 5; null for any other number): its factory
// and the class of its layer, which names its load list.
namespace vellum {
class Scene;
}

using PhaseSceneFactory = vellum::Scene* (*)();
PhaseSceneFactory phaseScene(int level);
const char* phaseSceneName(int level);
