#include "toolkit/ParticleSetup.h"

#include <vector>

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

namespace {
// Bursts still playing at once, at most; the oldest goes first beyond that (a definition that never
// ends would otherwise pile up one system per celebration).
constexpr size_t kMaxBursts = 8;
}  // namespace

// Bursts that have played out draw nothing: they are removed, and so are the oldest of too many.
void ParticleSetup::removeSpentBursts() {
    std::vector<vellum::ParticleSystem*> bursts;
    for (vellum::Node* child : getChildren())
        if (auto* p = dynamic_cast<vellum::ParticleSystem*>(child)) bursts.push_back(p);
    size_t excess = bursts.size() >= kMaxBursts ? bursts.size() - kMaxBursts + 1 : 0;
    for (auto* p : bursts) {
        bool spent = !p->isActive() && p->getParticleCount() == 0;
        if (!spent && excess == 0) continue;
        if (!spent) --excess;
        if (p == toolParticles) toolParticles = nullptr;
        if (p == phaseParticles) phaseParticles = nullptr;
        removeChild(p, true);
    }
}

void ParticleSetup::ResetTimer(float) {
    removeSpentBursts();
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
