/*
 * Checks how particle systems emit, age and move their particles over simulated time. Each test
 * adjusts a definition, mostly the spread-free one from exact(), starts it in the running scene
 * and steps frames with seconds() or frames() before reading counts or positions. Time moves in
 * steps of 1/60 s, so the expected values come from the plain formulas with a margin of a frame or
 * two. Random values come from the engine's seeded generator, which makes repeated runs
 * comparable.
 */
#include <cmath>

#include "ParticlesFixture.h"
#include "render/Renderer.h"

using namespace vellum;

namespace {

using ParticleEmission = ParticlesFixture;

TEST_F(ParticleEmission, RateIsMaxParticlesOverLifeForTheDuration) {
    ParticleDefinition d = exact();
    d.maxParticles = 60;
    d.life = 2;  // 30 a second
    d.duration = 1;
    auto* ps = start(d);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 30);
    seconds(0.5);
    EXPECT_NEAR(ps->getParticleCount(), 15, 1);
    // At 1.1 s emission has ended with 30 particles out, and even the oldest is well short of its
    // 2 s.
    seconds(0.6);
    EXPECT_FALSE(ps->isActive());  // the duration is over
    EXPECT_NEAR(ps->getParticleCount(), 30, 1);
    // This reaches 3.1 s, just past the 1 s of emission plus the 2 s life of the last particle.
    seconds(2.0);
    EXPECT_EQ(ps->getParticleCount(), 0u);  // the last ones have lived their two seconds

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    seconds(0.5);
    EXPECT_NEAR(ps->getParticleCount(), 15, 1);
    ps->stopSystem();
    // One second after the reset these particles are still under 2 s old, so a drop in the count
    // could only come from stopSystem.
    seconds(0.5);
    EXPECT_NEAR(ps->getParticleCount(), 15, 1);  // stopping ends emission, not the living
}

TEST_F(ParticleEmission, EndlessSystemNeverHoldsMoreThanMaxParticles) {
    ParticleDefinition d = exact();
    d.maxParticles = 20;
    d.life = 1;
    // Lives run from 0.5 to 1.5 s at 20 births a second. Whenever the long ones pile up, new
    // births have to wait for a free place, which is what the check after each frame looks for.
    d.lifeVar = 0.5f;  // some live longer than the rate allows for
    auto* ps = start(d);
    for (int i = 0; i < 300; ++i) {
        frames(1);
        ASSERT_LE(ps->getParticleCount(), 20u);
    }
    EXPECT_TRUE(ps->isActive());
    EXPECT_GE(ps->getParticleCount(), 15u);
}

TEST_F(ParticleEmission, DurationSetLaterCountsFromTheStart) {
    ParticleDefinition d = exact();
    auto* ps = start(d);
    seconds(2);
    // Two seconds have already passed, so the end falls at 5 s: active at 4.9, over at 5.1.
    // Counted from this call it would last until 7 s.
    ps->setDuration(5);
    seconds(2.9);
    EXPECT_TRUE(ps->isActive());
    seconds(0.2);
    EXPECT_FALSE(ps->isActive());
    ps->setDuration(1);
    // The reset sets the clock back but keeps the duration given by setDuration, so emission is
    // over again after 1.1 s.
    ps->resetSystem();
    seconds(1.1);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleEmission, HiddenSystemKeepsEmittingButDrawsNothing) {
    auto* ps = start(exact());
    ps->setVisible(false);
    seconds(0.5);
    EXPECT_GT(ps->getParticleCount(), 0u);
    NullRenderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.calls, 0u);
    ps->setVisible(true);
    scene->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.calls, 1u);
    // The renderer adds up over both visits, so this also shows that the hidden one contributed no
    // vertices.
    EXPECT_EQ(renderer.vertices, ps->getParticleCount() * 4);
}

using ParticleMotion = ParticlesFixture;

TEST_F(ParticleMotion, GravityEmitterFollowsSpeedAngleAndGravity) {
    ParticleDefinition d = exact();
    d.maxParticles = 1;
    d.life = 10;
    d.speed = 100;
    d.angle = 0;  // along +x
    d.gravity = {0, -50};
    auto* ps = start(d);
    ps->setEmissionRate(1000);  // the one particle at once
    seconds(1.0);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    Vec2 p = ps->particlePositions()[0];
    // x = v t, y = -g t^2 / 2 (stepwise integration lands within a frame's worth)
    EXPECT_NEAR(p.x, 100 * 1.0, 100.0 / 60 * 2);
    // -50 x 1 x 1 / 2 = -25. Adding up speed frame by frame lands slightly off, at about -25.4 if
    // speed is updated before position.
    EXPECT_NEAR(p.y, -25, 1.5);
}

TEST_F(ParticleMotion, RadialAccelerationPushesAwayAndTangentialTurns) {
    // Over one second, speed 10 covers 10 points and an acceleration of 100 adds 100 / 2 = 50, so
    // the radial case ends near 60. The tangential push changes direction as the particle moves,
    // so its bounds are wide and mainly ask for a clear rise in y.
    struct Case {
        const char* name;
        float radial, tangential;
        float minDistance, maxDistance;
        float minY, maxY;
    } cases[] = {
        {"none: 10 points a second along +x", 0, 0, 9, 11, -0.01f, 0.01f},
        {"radial pushes out along the line", 100, 0, 55, 62, -0.01f, 0.01f},
        {"tangential turns counter-clockwise", 0, 100, 10, 60, 5, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleDefinition d = exact();
        d.maxParticles = 1;
        d.life = 10;
        d.speed = 10;
        d.angle = 0;
        d.radialAccel = c.radial;
        d.tangentialAccel = c.tangential;
        auto* ps = start(d);
        ps->setEmissionRate(1000);
        seconds(1.0);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        Vec2 p = ps->particlePositions()[0];
        EXPECT_GE(p.length(), c.minDistance);
        EXPECT_LE(p.length(), c.maxDistance);
        EXPECT_GE(p.y, c.minY);
        EXPECT_LE(p.y, c.maxY);
        ps->removeFromParent();
    }
}

TEST_F(ParticleMotion, RadialEmitterCirclesFromStartToEndRadius) {
    ParticleDefinition d = exact();
    d.emitter = ParticleDefinition::Emitter::Radial;
    d.maxParticles = 1;
    d.life = 2;
    d.angle = 0;
    d.startRadius = 100;
    d.endRadius = 0;
    d.spin = 90;  // a quarter turn a second
    auto* ps = start(d);
    ps->setEmissionRate(1000);
    seconds(1.0);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    Vec2 p = ps->particlePositions()[0];
    // The radius shrinks from 100 to 0 over a 2 s life, so it is 50 after 1 s; the margin of 2 is
    // a little over two frames of shrinking.
    EXPECT_NEAR(p.length(), 50, 2);  // halfway in
    // 90 degrees a second is 1.5 a frame, so 3 degrees is two frames.
    EXPECT_NEAR(std::atan2(p.y, p.x) * 180 / 3.14159265, 90, 3);
}

TEST_F(ParticleMotion, FreeParticlesStayBehindWhenTheSystemMovesRelativeOnesFollow) {
    ParticleDefinition d = exact();
    d.maxParticles = 1;
    d.life = 10;
    auto* freeSystem = start(d, {100, 100});
    // start() copies the definition, so changing `d` here leaves the free system as it was.
    d.positions = ParticleDefinition::Positions::Relative;
    auto* relative = start(d, {100, 100});
    freeSystem->setEmissionRate(1000);
    relative->setEmissionRate(1000);
    seconds(0.2);
    ASSERT_EQ(freeSystem->particlePositions().size(), 1u);
    // No frame runs between the move and the reads below, so the positions must take the system's
    // new place into account at once: 100 - 300 = -200 for the free particle.
    freeSystem->setPosition(300, 100);
    relative->setPosition(300, 100);
    EXPECT_EQ(freeSystem->particlePositions()[0], Vec2(-200, 0));  // still at (100, 100) in the scene
    EXPECT_EQ(relative->particlePositions()[0], Vec2(0, 0));
}

TEST_F(ParticleMotion, SpreadComesFromTheEnginesSeededRandom) {
    ParticleDefinition d;
    d.maxParticles = 30;
    d.angleVar = 180;
    d.speedVar = 50;
    d.sourceVar = {20, 20};
    auto run = [&] {
        // Seeding inside the run gives both runs the same sequence; otherwise the second would
        // carry on where the first left off.
        random::seed(42);
        auto* ps = start(d);
        seconds(0.5);
        auto out = ps->particlePositions();
        ps->removeFromParent();
        return out;
    };
    auto first = run();
    auto second = run();
    EXPECT_GT(first.size(), 5u);
    EXPECT_EQ(first, second);
    // Two particles of one run must differ, or the equality above would hold even with no spread
    // at all.
    EXPECT_NE(first[0], first[1]);
}

}  // namespace
