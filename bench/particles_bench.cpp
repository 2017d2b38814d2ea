#include <benchmark/benchmark.h>

#include <memory>

#include "base/Random.h"
#include "base/Ref.h"
#include "particles/ParticleSystem.h"
#include "render/Renderer.h"

using namespace vellum;

namespace {

// A busy gravity system whose every particle is alive: N slots kept full by a high emission rate.
RefPtr<ParticleSystem> fullSystem(int n) {
    random::seed(3);
    ParticleDefinition d;
    d.maxParticles = n;
    d.life = 4;
    d.lifeVar = 1;
    d.angleVar = 180;
    d.speed = 80;
    d.speedVar = 40;
    d.gravity = {0, -30};
    d.radialAccel = 5;
    d.tangentialAccel = 10;
    d.startColorVar = {0.2f, 0.2f, 0.2f, 0};
    d.startSizeVar = 8;
    d.endSize = 4;
    d.startRotationVar = 90;
    d.endRotation = 360;
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithDefinition(std::make_shared<ParticleDefinition>(d), "bench");
    AutoreleasePool::current().drain();
    ps->setPosition(512, 384);
    ps->setEmissionRate(1e6f);
    ps->update(1.0f / 60);
    return ps;
}

}  // namespace

// One frame of a system with N live particles (target for 1000: under 2 % of a 16.7 ms frame).
static void BM_ParticleUpdate(benchmark::State& state) {
    auto ps = fullSystem(static_cast<int>(state.range(0)));
    for (auto _ : state) ps->update(1.0f / 60);
    state.counters["live"] = static_cast<double>(ps->getParticleCount());
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Building the quads of N live particles for one draw call.
static void BM_ParticleDraw(benchmark::State& state) {
    auto ps = fullSystem(static_cast<int>(state.range(0)));
    NullRenderer renderer;
    for (auto _ : state) ps->draw(renderer, AffineTransform::identity());
    state.counters["live"] = static_cast<double>(ps->getParticleCount());
}
BENCHMARK(BM_ParticleDraw)->Arg(1000)->Unit(benchmark::kMicrosecond);
