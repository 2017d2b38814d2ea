/*
 * Simulates and draws the particles of one emitter node from a shared, read-only definition.
 * Initialising sizes the particle, vertex and index buffers once, and the particle limit is read
 * back from that reserved space afterwards. Each update first emits new particles while the system
 * is active, then ages and moves the live ones, so particles outlast the emission that made them.
 * Drawing turns each live particle into a textured quad and hands them all to the renderer in a
 * single call.
 */
#include "particles/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "particles/ParticleLoader.h"

namespace vellum {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

float spread() { return random::real(-1.0f, 1.0f); }
// Draws a random number even when the variance is 0, so a definition's zero spreads do not shift
// the later draws. For example, 90 with variance 10 gives 80 to 100.
float around(float value, float variance) { return value + variance * spread(); }

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
// One draw per statement: the draws keep their order whatever the compiler.
Color4F colorAround(const Color4F& c, const Color4F& var) {
    float r = unit(around(c.r, var.r));
    float g = unit(around(c.g, var.g));
    float b = unit(around(c.b, var.b));
    float a = unit(around(c.a, var.a));
    return {r, g, b, a};
}

// Clamps before the cast, since converting an out-of-range float to an integer is undefined.
// Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
uint8_t byteOf(float unitValue) { return static_cast<uint8_t>(unit(unitValue) * 255.0f + 0.5f); }

// A definition with no particles: what a file that cannot be read gives.
std::shared_ptr<const ParticleDefinition> emptyDefinition() {
    static auto empty = [] {
        auto d = std::make_shared<ParticleDefinition>();
        d->maxParticles = 0;
        return d;
    }();
    return empty;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithDefinition(std::shared_ptr<const ParticleDefinition> definition,
                                                     const std::string& name) {
    return createAutoreleased<ParticleSystem>(std::move(definition), name);
}

// An unreadable file does not fail the init: the node is set up with the empty definition and
// shows nothing.
bool ParticleSystem::init(const std::string& plistFile) {
    auto def = ParticleLoader::instance().load(plistFile);
    if (!init(def ? def : emptyDefinition(), plistFile)) return false;
    if (!def) active_ = false;
    return true;
}

bool ParticleSystem::init(std::shared_ptr<const ParticleDefinition> definition, const std::string& name) {
    if (!Node::init()) return false;
    // Never left null, because emitting, moving and drawing dereference it unchecked.
    definition_ = definition ? std::move(definition) : emptyDefinition();
    plistFile_ = name;
    const ParticleDefinition& d = *definition_;
    // At the upper limit the last vertex index is 16383 * 4 - 1 = 65531, which still fits
    // uint16_t. A negative count becomes 0.
    size_t capacity = static_cast<size_t>(std::clamp(d.maxParticles, 0, ParticleDefinition::kMaxParticles));
    // This reservation is the particle limit that update() and resetSystem() read back through
    // capacity(), so live_ must not be regrown or shrunk.
    live_.reserve(capacity);
    vertices_.resize(capacity * 4);
    indices_.resize(capacity * 6);
    for (size_t i = 0; i < capacity; ++i) {
        const uint16_t v = static_cast<uint16_t>(i * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2; particle 2 gets 8, 9, 10
        // and 8, 10, 11. The pattern never changes, so draw() rewrites only vertices.
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(quad, quad + 6, indices_.begin() + static_cast<long>(i * 6));
    }
    duration_ = d.duration;
    emissionRate_ = d.emissionRate();
    positions_ = d.positions;
    blend_ = d.blendMode();
    setAnchorPoint({0.5f, 0.5f});
    active_ = capacity > 0;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again on every entry: leaving the scene with cleanup drops it
}

// Ends emission only; particles already live keep moving until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // clear() keeps the vector's capacity, so the particle limit survives the reset.
    live_.clear();
    active_ = live_.capacity() > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::emitOne() {
    const ParticleDefinition& d = *definition_;
    Particle p;
    p.timeLeft = around(d.life, d.lifeVar);
    // Also guards the divisions by life below. Life 1 with variance 2 spans -1 to 3, and draws at
    // or below 0 are dropped.
    if (!(p.timeLeft > 0)) return;  // born dead
    p.pos.x = d.sourceVar.x * spread();
    p.pos.y = d.sourceVar.y * spread();
    p.birthPlace = getPosition();

    p.color = colorAround(d.startColor, d.startColorVar);
    Color4F end = colorAround(d.endColor, d.endColorVar);
    float life = p.timeLeft;
    // Change per second that reaches the end colour as life runs out: alpha 1 to 0 over 2 seconds
    // gives -0.5.
    p.colorStep = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                   (end.a - p.color.a) / life};

    p.size = std::max(0.0f, around(d.startSize, d.startSizeVar));
    // The marker makes the step 0, so the size drawn at birth is kept for life.
    float endSize = d.endSize == ParticleDefinition::kSameAsStart ? p.size : std::max(0.0f, around(d.endSize, d.endSizeVar));
    p.sizeStep = (endSize - p.size) / life;

    p.rotation = around(d.startRotation, d.startRotationVar);
    p.rotationStep = (around(d.endRotation, d.endRotationVar) - p.rotation) / life;

    float direction = around(d.angle, d.angleVar) * kRadiansPerDegree;
    if (d.emitter == ParticleDefinition::Emitter::Gravity) {
        float speed = around(d.speed, d.speedVar);
        p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        p.radialAccel = around(d.radialAccel, d.radialAccelVar);
        p.tangentialAccel = around(d.tangentialAccel, d.tangentialAccelVar);
    } else {
        p.radius = around(d.startRadius, d.startRadiusVar);
        p.radiusStep = (around(d.endRadius, d.endRadiusVar) - p.radius) / life;
        p.angle = direction;
        p.spin = around(d.spin, d.spinVar) * kRadiansPerDegree;
        // Replaces the source offset drawn earlier: radial particles start on their circle about
        // the origin.
        p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    live_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        size_t capacity = live_.capacity();
        // Time is not banked while every slot is taken, otherwise freed slots would be refilled in
        // a burst. At 100 particles a second, 0.035 s emits three and carries 0.005 s over.
        if (live_.size() < capacity) emitCounter_ += dt;
        // At most one try per slot a frame: particles born dead must not keep the loop going.
        for (size_t tries = 0; tries < capacity && live_.size() < capacity && emitCounter_ > interval; ++tries) {
            emitOne();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emitting, so the frame that passes the duration still emits.
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }
    moveParticles(dt);
}

void ParticleSystem::moveParticles(float dt) {
    const ParticleDefinition& d = *definition_;
    const bool gravityMode = d.emitter == ParticleDefinition::Emitter::Gravity;
    for (size_t i = 0; i < live_.size();) {
        Particle& p = live_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The index stays put, so the particle moved into this slot is updated next.
            p = live_.back();  // order does not matter to the look; removal stays O(1)
            live_.pop_back();
            continue;
        }
        if (gravityMode) {
            Vec2 radial;
            float distance = p.pos.length();
            // No direction exists exactly at the origin, so the division is skipped there.
            if (distance > 0) radial = p.pos / distance;
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity;
            p.velocity += accel * dt;
            p.pos += p.velocity * dt;
        } else {
            p.angle += p.spin * dt;
            p.radius += p.radiusStep * dt;
            p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        p.color.r += p.colorStep.r * dt;
        p.color.g += p.colorStep.g * dt;
        p.color.b += p.colorStep.b * dt;
        p.color.a += p.colorStep.a * dt;
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        p.rotation += p.rotationStep * dt;
        ++i;
    }
}

// Example for Free: born at offset (5, 0) with the system at (10, 0), which then moves to (30, 0),
// the particle is placed at (-15, 0).
Vec2 ParticleSystem::placeOf(const Particle& p) const {
    // Free particles stay where they were born in the parent's space while the system moves on.
    if (positions_ == Positions::Free) return p.pos + (p.birthPlace - getPosition());
    return p.pos;
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(live_.size());
    for (const Particle& p : live_) out.push_back(placeOf(p));
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (live_.empty()) return;
    const float opacity = getOpacity() / 255.0f;
    Vertex* v = vertices_.data();
    for (const Particle& p : live_) {
        Vec2 c = placeOf(p);
        float half = p.size * 0.5f;
        // Clockwise spin: the quad's x axis turns to (cos, -sin).
        float angle = p.rotation * kRadiansPerDegree;
        float cx = std::cos(angle) * half, sx = std::sin(angle) * half;
        Vec2 ax{cx, -sx}, ay{sx, cx};
        float alpha = unit(p.color.a) * opacity;
        // With the flag set, colour is premultiplied by alpha: full red at alpha 0.5 becomes (128,
        // 0, 0, 128).
        float tint = opacityModifiesRGB_ ? alpha : 1.0f;
        Color4B color{byteOf(p.color.r * tint), byteOf(p.color.g * tint), byteOf(p.color.b * tint), byteOf(alpha)};
        // Bottom left, bottom right, top right, top left at zero rotation; the texture coordinates
        // below and the index pattern from init() rely on this order.
        Vec2 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        // Texture rows run top-down: the bottom corners take v = 1.
        static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            Vec2 w = toWorld.apply(corners[k]);
            *v++ = Vertex{w.x, w.y, kU[k], kV[k], color};
        }
    }
    size_t n = live_.size();
    // The buffers are sized for the limit, so only the part filled for live particles is passed.
    renderer.drawTriangles(definition_->texture.get(), blend_, vertices_.data(), n * 4, indices_.data(), n * 6);
}

void ParticleSystem::describe(nlohmann::json& record) const { record["plist"] = plistFile_; }

}  // namespace vellum
