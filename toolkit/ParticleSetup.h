#pragma once
// A transparent layer that celebrates: a small burst where one task was done, or a large one
// falling from the top centre when the whole phase is done. Of several requests made before the
// scheduled call-back runs, only the last plays. Bursts that have played out are removed when the
// next one starts, and no more than a few play at once.
#include "base/Geometry.h"
#include "scene/Scene.h"

namespace vellum {
class ParticleSystem;
}

class ParticleSetup : public vellum::Layer {
public:
    static ParticleSetup* create();
    bool init() override;

    void ResetParticle(bool phaseComplete, vellum::Vec2 position, float delay);
    void ResetTimer(float dt = 0);

    vellum::ParticleSystem* lastToolParticles() const { return toolParticles; }
    vellum::ParticleSystem* lastPhaseParticles() const { return phaseParticles; }

private:
    void removeSpentBursts();

    bool phaseComplete = false;
    vellum::Vec2 burstPosition;
    vellum::ParticleSystem* toolParticles = nullptr;
    vellum::ParticleSystem* phaseParticles = nullptr;
};
