#include "toolkit/ParticleSetup.h"

#include "particles/ParticleSystem.h"
#include "toolkit/Layout.h"
#include "toolkit/Sound.h"

ParticleSetup* ParticleSetup::create() { return vellum::createAutoreleased<ParticleSetup>(); }

bool ParticleSetup::init() { return vellum::Layer::init(); }

void ParticleSetup::ResetParticle(bool complete, vellum::Vec2 position, float delay) {
    phaseComplete = complete;
    burstPosition = position;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    if (phaseComplete) {
        sound::play("particle 2.mp3");
        phaseParticles = vellum::ParticleSystem::create("PhaseCompleteParticle.plist");
        phaseParticles->setScale(1.0f, 1.0f);
        phaseParticles->setPosition(layout::win().width / 2, layout::win().height);
        addChild(phaseParticles, 9990);
    } else {
        sound::play("particle 1.mp3");
        toolParticles = vellum::ParticleSystem::create("ToolCompleteParticle.plist");
        toolParticles->setScale(1.0f, 1.0f);
        addChild(toolParticles, 10000);
        toolParticles->setPosition(burstPosition);
    }
}
